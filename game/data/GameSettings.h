#pragma once
// Every setting of the game, registered with engine::Settings before the
// settings file is read. The app calls Register once at start; a subsystem
// with settings of its own adds its registration call to Register.
class GameSettings {
public:
    // Once per process; later calls change nothing.
    static void Register();
};
