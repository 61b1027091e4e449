/*
 * Declares the call that registers the filing list and filing form.
 */
#pragma once

void registerWomenCare();
