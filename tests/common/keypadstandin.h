#pragma once

// The keypad as a polling window sees it: opened and closed on request.
// While open it polls the drive through the link scheduler, one read a
// turn, and asks for the line again as soon as its turn is over: a keypad
// that always wants the line. `turns` counts the turns it took while a
// window's read waited for the line. With `handsBack` false it keeps the
// line after its first read until it closes.

#include "link/keypadhost.h"
#include "link/linkscheduler.h"
#include "link/modbuslink.h"
#include "protocol/driveregisters.h"

#include <memory>

class KeypadStandIn : public KeypadHost {
public:
    explicit KeypadStandIn(LinkScheduler *scheduler) : m_scheduler(scheduler) {}

    bool keypadOpen() const override { return open; }
    void showKeypad() override
    {
        ++shown;
        if (open)
            return;
        open = true;
        if (m_scheduler) {
            m_poller = std::make_unique<LinkScheduler::Poller>(*m_scheduler, LinkScheduler::Role::Keypad);
            poll();
        }
    }
    void closeKeypad() override
    {
        ++closed;
        open = false;
        m_poller.reset();
    }

    bool open = false;
    bool handsBack = true;
    int shown = 0, closed = 0, turns = 0;

private:
    void poll()
    {
        m_poller->beginTurn();
        m_poller->read(m_scheduler->link().driveAddress(), DriveRegister::StatusWord,
                       [this](const LinkScheduler::Result &r) {
                           if (!open || r.status == LinkScheduler::Status::Skipped)
                               return;
                           if (m_scheduler->pendingCount() > 0)
                               ++turns;
                           if (!handsBack)
                               return;
                           m_poller->endTurn();
                           poll();
                       });
    }

    LinkScheduler *m_scheduler;
    std::unique_ptr<LinkScheduler::Poller> m_poller;
};
