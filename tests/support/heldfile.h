#pragma once
// Keeps a family file open as another program would while a test saves into it,
// until the object goes: on Windows the holdfile program with the sharing given
// ("share-delete" or "no-share-delete"); elsewhere a file open in this process.

#include <QFile>
#include <QProcess>
#include <QString>

namespace qmtest {

class heldfile {
public:
    heldfile(const QString& path, const char* sharing);
    ~heldfile();
    heldfile(const heldfile&) = delete;
    heldfile& operator=(const heldfile&) = delete;

    bool holding() const { return holding_; }

private:
    QProcess holder_;
    QFile file_;
    bool holding_ = false;
};

} // namespace qmtest
