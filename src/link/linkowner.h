#pragma once

// The turn on the line between the keypad and the one polling window that runs
// beside it (monitor panel, trend recorder or diagnostics). Program-wide state
// on the one GUI thread, no locks: the polling window reads while the turn is
// Window and, after its step, hands the line to the keypad while the keypad is
// open; the keypad polls on its turn and hands the line back. Without a
// running polling window the keypad polls on its own timer whatever the turn.
struct LinkOwner {
    enum class Turn { Window = 1, Keypad = 2 };
    Turn turn = Turn::Window;
    // The keypad window is open.
    bool keypadActive = false;
    // A polling window's loop runs (the program-wide Running flag).
    bool windowRunning = false;
};
