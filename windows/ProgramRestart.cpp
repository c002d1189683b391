/*
 * Starts the running program's executable again as a separate process: through the Windows shell
 * with the owner's window handle, or elsewhere as a detached process in the current folder with no
 * arguments.
 */
#include "windows/ProgramRestart.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#else
#include <QProcess>
#endif

namespace hirasa::platform {

// Whether the new process started is not checked.
void restartProgram(QWidget* owner) {
    const QString executable = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    const std::wstring file = QDir::toNativeSeparators(executable).toStdWString();
    ShellExecuteW(owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr, L"open", file.c_str(),
                  nullptr, nullptr, SW_SHOWNORMAL);
#else
    (void)owner;
    QProcess::startDetached(executable, {}, QDir::currentPath());
#endif
}

} // namespace hirasa::platform
