#pragma once
// Controls found by name, list rows read and clicked, and whether every prompt
// and dialog was answered, for the window tests (header only).

#include "platform/scriptedprompts.h"
#include "support/mainfrmfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

namespace qmtest {

// Every message box was expected, and every answer queued was used.
inline bool answered(const qm::scriptedprompts& p)
{
    return p.unexpected() == 0 && p.pending() == 0;
}

// Every dialog was expected and answered.
inline bool answered(const dialoganswers& a)
{
    return a.unexpected == 0 && a.pending() == 0;
}

// The control of that name; a missing one is reported by name.
template <class T = QAbstractButton>
T* child(const QWidget* w, const QString& name)
{
    T* c = w->findChild<T*>(name);
    if (!c)
        qWarning("no control %s", qPrintable(name));
    return c;
}
template <class T = QAbstractButton>
T* child(const QWidget* w, const char* name)
{
    return child<T>(w, QString::fromLatin1(name));
}

inline void press(const QWidget* w, const char* button)
{
    child(w, button)->click();
}

inline QStringList rows(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; l && i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
inline QStringList rows(const QWidget* w, const char* list)
{
    return rows(child<QListWidget>(w, list));
}

// The first row whose text begins with `start`, or -1.
inline int rowstarting(const QListWidget* l, const QString& start)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text().startsWith(start))
            return i;
    return -1;
}

// Selects that row as a keyboard user would reach it; false when there is none.
inline bool pick(QListWidget* l, const QString& start)
{
    const int i = rowstarting(l, start);
    if (i >= 0)
        l->setCurrentRow(i);
    return i >= 0;
}

// Clicks that row with the mouse.
inline void clickitem(QListWidget* l, const QString& start)
{
    const int i = rowstarting(l, start);
    QVERIFY2(i >= 0, qPrintable(start));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
}

// Every box, list and button of w carries its name, and an accessible name where it shows no
// text of its own; Qt's own parts (those of combo boxes and tab bars, "qt_" names) left out.
inline void everycontrolnamed(const QWidget* w)
{
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(c) && !qobject_cast<QPlainTextEdit*>(c) && !qobject_cast<QComboBox*>(c)
            && !qobject_cast<QListView*>(c) && !qobject_cast<QAbstractButton*>(c))
            continue;
        bool inner = c->objectName().startsWith(QLatin1String("qt_"));
        for (QObject* o = c->parent(); o; o = o->parent())
            inner = inner || qobject_cast<QComboBox*>(o) || qobject_cast<QTabBar*>(o);
        if (inner)
            continue;
        QVERIFY2(!c->objectName().isEmpty(), c->metaObject()->className());
        if (!qobject_cast<QAbstractButton*>(c) || static_cast<QAbstractButton*>(c)->text().isEmpty())
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }
}

// Clicks row `row` of a list, scrolled into view first.
inline void clickitem(const QWidget* w, const char* list, int row)
{
    auto* l = child<QListWidget>(w, list);
    l->scrollToItem(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

} // namespace qmtest
