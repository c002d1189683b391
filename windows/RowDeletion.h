#pragma once

#include <QString>
#include <functional>

namespace hirasa {

class Interaction;

// The deletions behind the windows' delete buttons: ask the Yes/No question titled
// "تنبيه للحذف"; on Yes run `deletion`, and if any step of it fails say only
// "لم تتم العملية". Returns true when the deletion ran to its end.
bool deleteAfterQuestion(Interaction& interaction, const QString& question,
                         const std::function<void()>& deletion);

} // namespace hirasa
