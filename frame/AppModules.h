#pragma once
#include <span>

// One library of the app: its name and the one function that registers its screens,
// nibs, cells and service hooks with the platform's registries.
struct AppModule {
    const char* name;
    void (*registerModule)();
};

// Every module of this build, in the order they build on each other; the frame last,
// so that its plain tab roots fill only the storyboards no subsystem owns.
std::span<const AppModule> appModules();

// Registers the given modules (tests: only those under test); the program calls it
// once before the application launches.
void registerModules(std::span<const AppModule> modules);

// Registers every module of `appModules()`.
void appRegisterAll();
