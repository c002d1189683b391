#pragma once

#include "data/Interaction.h"

#include <QQueue>
#include <QStringList>

namespace hirasa::test {

// Records every message and question, and answers questions from a queue (No when empty).
class RecordingInteraction : public Interaction {
public:
    QStringList messages;     // texts of inform(), in order
    QStringList questions;    // texts of confirm(), in order
    QQueue<bool> answers;     // answers to give, in order
    QStringList listTitles;   // titles of informList(), in order
    QList<QStringList> lists; // texts of informList(), in order
    int busyOn = 0;
    int busyOff = 0;
    int eventPumps = 0;

    void inform(const QString& text) override { messages << text; }
    void informList(const QString& title, const QStringList& texts) override {
        listTitles << title;
        lists << texts;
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
