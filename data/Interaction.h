// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/PlacedMessage.h"

#include <QList>

namespace hirasa {

// How code without windows talks to the person in front of it: the program answers with
// message boxes, the command-line tool with stdout/stderr, tests with a recorder.
class Interaction {
public:
    virtual ~Interaction() = default;

    // A plain message with one OK button; returns when the user has closed it.
    virtual void inform(const QString& text) = 0;
    // One of the many messages a run may give (a shortage of invigilators), with its place.
    // Shown at once, on one line, by default; the program gathers a run's reports and shows
    // them together with informList().
    virtual void report(const PlacedMessage& message) { inform(message.oneLine()); }
    // Several messages at once, in their order, under a title (one by one by default).
    virtual void informList(const QString& title, const QList<PlacedMessage>& messages) {
        (void)title;
        for (const PlacedMessage& message : messages)
            inform(message.oneLine());
    }
    // A Yes/No question without icon; true only for Yes. No is the default (Return and Esc
    // answer it), since Yes removes or replaces something: the question names what.
    virtual bool confirm(const QString& title, const QString& text) = 0;
    // Lets the window system handle what is pending (keeps the window painted on long work).
    virtual void processEvents() {}
    // Shows or hides that long work is under way.
    virtual void setBusy(bool busy) { (void)busy; }
};

} // namespace hirasa
