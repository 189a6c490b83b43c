// Finding the platform's system information tool, with the machine's answers
// handed in.
#include "app/about.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace qm;

namespace {

// What the machine answers: registry values ("key|name" -> value), the files
// there, and the programs on PATH (name -> full path).
struct machine {
    QMap<QString, QString> registry;
    QStringList files;
    QMap<QString, QString> path;
};

const QString msinfokey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH");
const QString locationkey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO");

// The program found and its arguments, or "none".
std::string found(const machine& m, osfamily os)
{
    const auto value = [&](const QString& key, const QString& name) -> std::optional<QString> {
        const auto it = m.registry.find(key + QLatin1Char('|') + name);
        return it == m.registry.end() ? std::nullopt : std::optional<QString>(*it);
    };
    const auto tool = findsysteminfo({os, value, [&](const QString& p) { return m.files.contains(p); },
                                      [&](const QString& name) { return m.path.value(name); }});
    return tool ? QStringList(QStringList{tool->program} + tool->arguments).join(u'|').toStdString() : "none";
}

} // namespace

TEST(SystemInfo, WindowsReadsTheRegistryInOrder)
{
    machine m;
    m.registry[msinfokey] = QStringLiteral("C:\\Tools\\msinfo32.exe");
    m.registry[locationkey] = QStringLiteral("C:\\Shared\\MSINFO");
    m.files << QStringLiteral("C:\\Shared\\MSINFO\\MSINFO32.EXE");
    EXPECT_EQ(found(m, osfamily::windows), "C:\\Tools\\msinfo32.exe");
    m.registry.remove(msinfokey);
    EXPECT_EQ(found(m, osfamily::windows), "C:\\Shared\\MSINFO\\MSINFO32.EXE");
    // The folder named but the program missing there: msinfo32 on PATH, else none.
    m.files.clear();
    EXPECT_EQ(found(m, osfamily::windows), "none");
    m.path[QStringLiteral("msinfo32")] = QStringLiteral("C:\\Windows\\System32\\msinfo32.exe");
    EXPECT_EQ(found(m, osfamily::windows), "C:\\Windows\\System32\\msinfo32.exe");
}

TEST(SystemInfo, LinuxTakesTheFirstKnownToolOnPathMacSystemInformation)
{
    machine m;
    EXPECT_EQ(found(m, osfamily::other), "none");
    m.path[QStringLiteral("gnome-system-monitor")] = QStringLiteral("/usr/bin/gnome-system-monitor");
    m.path[QStringLiteral("hardinfo")] = QStringLiteral("/usr/bin/hardinfo");
    EXPECT_EQ(found(m, osfamily::other), "/usr/bin/hardinfo");
    // The registry means nothing here.
    m.path.clear();
    m.registry[msinfokey] = QStringLiteral("C:\\Tools\\msinfo32.exe");
    EXPECT_EQ(found(m, osfamily::other), "none");

    EXPECT_EQ(found(m, osfamily::macos), "none");
    m.files << QStringLiteral("/Applications/Utilities/System Information.app");
    EXPECT_EQ(found(m, osfamily::macos), "open|/Applications/Utilities/System Information.app");
}
