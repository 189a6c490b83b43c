/*
 * Adds Copy, Cut and Paste to a menu, and runs each on whichever line or text box holds the
 * keyboard focus when it is chosen. Just before the menu opens, the items are enabled from that
 * box's selection, its read-only state and the clipboard's text.
 */
#include "platform/editmenu_ui.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace qm {

namespace {

// Runs `line` or `text` on the focused box of that kind.
template <typename Line, typename Text>
void onfocused(Line line, Text text)
{
    // Any other focused widget, or none, matches neither cast, so the action does nothing.
    QWidget* w = QApplication::focusWidget();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        line(l);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        text(t);
}

} // namespace

void addclipboarditems(QMenu* menu)
{
    const auto item = [menu](const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QAction* copy = item("copymen", QStringLiteral("Copy"));
    QAction* cut = item("cutmen", QStringLiteral("Cut"));
    QAction* paste = item("pastemen", QStringLiteral("Paste"));
    QObject::connect(copy, &QAction::triggered, menu,
                     [] { onfocused([](QLineEdit* l) { l->copy(); }, [](QPlainTextEdit* t) { t->copy(); }); });
    QObject::connect(cut, &QAction::triggered, menu,
                     [] { onfocused([](QLineEdit* l) { l->cut(); }, [](QPlainTextEdit* t) { t->cut(); }); });
    QObject::connect(paste, &QAction::triggered, menu,
                     [] { onfocused([](QLineEdit* l) { l->paste(); }, [](QPlainTextEdit* t) { t->paste(); }); });
    // Worked out on every opening because focus and selection change between openings; with no
    // line or text box focused, all three items stay disabled.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [copy, cut, paste] {
        QWidget* w = QApplication::focusWidget();
        auto* line = qobject_cast<QLineEdit*>(w);
        auto* text = qobject_cast<QPlainTextEdit*>(w);
        const bool selected = (line && line->hasSelectedText()) || (text && text->textCursor().hasSelection());
        const bool editable = (line && !line->isReadOnly()) || (text && !text->isReadOnly());
        copy->setEnabled(selected);
        cut->setEnabled(selected && editable);
        // A read-only box keeps Paste disabled even with text on the clipboard.
        paste->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
    });
}

} // namespace qm
