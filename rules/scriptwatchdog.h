#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

class QJSEngine;

// Interrupts scripts that run over their time: one thread for the whole process watches every
// script engine while it runs a call, and interrupts the engine once the call's deadline has
// passed. Starting and ending a watched call costs a clock read and an uncontended lock, so a
// call per file name stays cheap.
class ScriptWatchdog
{
public:
    // One engine's watch. Register it before its first call, and unregister it before the engine
    // goes.
    class Watch
    {
    public:
        explicit Watch(QJSEngine *engine);
        ~Watch();
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;

        // Around one call: begin() arms the deadline, end() disarms it and clears an interrupt
        // the watchdog made, returning whether it made one (the call ran over).
        void begin(int budgetMs);
        bool end();

    private:
        friend class ScriptWatchdog;
        QJSEngine *engine;
        std::atomic<qint64> deadlineNs{ 0 };
        std::mutex mutex;
        bool interrupted = false;
    };

private:
    ScriptWatchdog() = default;
    static ScriptWatchdog &instance();
    void add(Watch *watch);
    void remove(Watch *watch);
    void watchLoop();

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Watch *> watches;
    bool started = false;
};
