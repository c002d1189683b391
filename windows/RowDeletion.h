// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace hirasa {

class Dataset;
class Interaction;

// The deletions behind the windows' delete buttons: ask the Yes/No question titled
// "تنبيه للحذف", which names what goes; on Yes run `deletion`, and if any step of it fails say
// only "لم تتم العملية". A null question (nothing selected) asks nothing and says the same.
// Returns true when the deletion ran to its end.
bool deleteAfterQuestion(Interaction& interaction, const QString& question,
                         const std::function<void()>& deletion);

// The text of `field` in the dataset's current row, for naming what a question touches; empty
// when there is no current row.
QString currentText(const Dataset& dataset, const char* field);
// `question`, or a null text when the dataset has no current row.
QString questionAbout(const Dataset& dataset, const QString& question);

} // namespace hirasa
