#pragma once
// A folder the tests may read but not write into, writable again when the
// object goes: its permission bits taken away, or on Windows (which pays no heed
// to a folder's read-only attribute) an entry of its access control list.

#include <QString>

namespace qmtest {

class readonlyfolder {
public:
    explicit readonlyfolder(const QString& path);
    ~readonlyfolder();
    readonlyfolder(const readonlyfolder&) = delete;
    readonlyfolder& operator=(const readonlyfolder&) = delete;

    // Why a file can be written there all the same ("" when it cannot): the
    // superuser passes over permission bits; Wine keeps no access control lists.
    QString ineffective() const { return ineffective_; }

private:
    QString path_;
    QString ineffective_;
};

} // namespace qmtest
