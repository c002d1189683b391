// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#else
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#endif

namespace hirasa::platform {

// On Windows one shell call decides the result. Elsewhere the known desktop tools are tried in
// order, and the first one found and started gives true.
bool openRegionSettings() {
#ifdef Q_OS_WIN
    // The Region item of the Control Panel; the shell reports success above 32.
    const auto result =
        ShellExecuteW(nullptr, L"open", L"shell:::{62D8ED13-C9D0-4CE8-A914-47DD628FB1B0}", nullptr,
                      nullptr, SW_SHOWNORMAL);
    // The returned handle is cast to an integer so that it can be compared with 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
#else
    struct Desktop {
        const char* program;
        QStringList arguments;
    };
    const Desktop desktops[] = {
        {"gnome-control-center", {QStringLiteral("region")}},
        {"systemsettings", {QStringLiteral("kcm_regionandlang")}},
    };
    // When gnome-control-center is not on the path, findExecutable gives an empty path and
    // systemsettings is tried next. False is returned only when neither can be found and started.
    for (const Desktop& desktop : desktops) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(desktop.program));
        if (!path.isEmpty() && QProcess::startDetached(path, desktop.arguments))
            return true;
    }
    return false;
#endif
}

// On Windows the executable is opened through the shell, with the owner's window handle when there
// is an owner. Elsewhere a detached process is started.
void restartProgram(QWidget* owner) {
    const QString executable = QCoreApplication::applicationFilePath();
#ifdef Q_OS_WIN
    const std::wstring file = QDir::toNativeSeparators(executable).toStdWString();
    ShellExecuteW(owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr, L"open", file.c_str(),
                  nullptr, nullptr, SW_SHOWNORMAL);
#else
    (void)owner;
    // An empty argument list, with the current folder as the working directory.
    QProcess::startDetached(executable, {}, QDir::currentPath());
#endif
}

} // namespace hirasa::platform
