/*
 * Declares the call that registers the lounge screens; run it before opening either by name.
 */
#pragma once

void registerLounge();
