// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Interaction.h"

#include <QQueue>
#include <QStringList>

namespace hirasa::test {

// Records every message and question, and answers questions from a queue (No when empty).
class RecordingInteraction : public Interaction {
public:
    QStringList messages;                    // texts of inform(), in order (a report on one line)
    QList<PlacedMessage> reports;            // messages of report(), with their places
    QStringList questions;                   // texts of confirm(), in order
    QQueue<bool> answers;                    // answers to give, in order
    QStringList listTitles;                  // titles of informList(), in order
    QList<QStringList> lists;                // texts of informList(), each on one line, in order
    QList<QList<PlacedMessage>> placedLists; // the same messages with their places
    int busyOn = 0;
    int busyOff = 0;
    int eventPumps = 0;

    void inform(const QString& text) override { messages << text; }
    void report(const PlacedMessage& message) override {
        reports << message;
        inform(message.oneLine());
    }
    void informList(const QString& title, const QList<PlacedMessage>& messages) override {
        listTitles << title;
        QStringList texts;
        for (const PlacedMessage& message : messages)
            texts << message.oneLine();
        lists << texts;
        placedLists << messages;
    }
    bool confirm(const QString& title, const QString& text) override {
        lastTitle = title;
        questions << text;
        return answers.isEmpty() ? false : answers.dequeue();
    }
    void processEvents() override { ++eventPumps; }
    void setBusy(bool busy) override { ++(busy ? busyOn : busyOff); }

    QString lastTitle;
};

} // namespace hirasa::test
