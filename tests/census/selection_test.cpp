// The household rows (adding, storing, scrolling, deleting), the immediate
// family, who could be alive, and the one order of the people lists.
#include "census/selection.h"

#include "model/loadgedcom.h"
#include "support/testfiles.h"
#include "tools/datecheck.h"
#include "tools/findindividual.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <clocale>

using namespace qm;

namespace {

struct family {
    gedcomindex index;
    int32_t add(const char* name)
    {
        personrec p;
        p.id = static_cast<int32_t>(index.people.size()) + 1;
        p.name = index.arena.store(name);
        index.people.push_back(std::move(p));
        return static_cast<int32_t>(index.people.size()) - 1;
    }
};

// n individuals chosen, each with age "1" typed in its row as it was added.
householdrows chosen(family& f, int n)
{
    householdrows h;
    for (int i = 0; i < n; ++i) {
        const int32_t k = f.add(("P" + std::to_string(i)).c_str());
        const int r = h.add(f.index.people[static_cast<size_t>(k)], k);
        h.rows[static_cast<size_t>(r)].age = QString::number(i + 1);
        h.storerows();
    }
    return h;
}

// The rows as shown: "^" up arrow, top row/count chosen, "v" down arrow, then the
// ages in the visible rows ("_" a row in use without one, "." a row not in use).
std::string state(const householdrows& h)
{
    std::string out = (h.upshown() ? "^ " : "") + std::to_string(h.toprow) + "/"
        + std::to_string(h.selectioncount) + (h.downshown() ? " v" : "") + ":";
    for (const rowvalues& r : h.rows)
        out += " " + (!r.shown() ? std::string(".") : r.age.isEmpty() ? std::string("_") : r.age.toStdString());
    return out;
}

// The visible rows hold what is stored for their individuals.
void expectconsistent(const householdrows& h)
{
    for (int r = 0; r < 10 && h.toprow + r < h.selectioncount; ++r)
        EXPECT_EQ(h.rows[static_cast<size_t>(r)].age, h.selection[static_cast<size_t>(h.toprow + r)].age) << r;
}

} // namespace

TEST(HouseholdRows, AddStoreAndAgeCheck)
{
    family f;
    householdrows h;
    const int32_t k = f.add("Smith, John");
    EXPECT_EQ(h.checkages(), -1); // nothing to check
    EXPECT_EQ(h.add(f.index.people[0], k), 0);
    EXPECT_EQ(h.rows[0].name + u'|' + h.rows[0].agetype, "Smith, John|Y");
    EXPECT_EQ(h.checkages(), 0);
    h.rows[0].age = QStringLiteral(" 32 ");
    h.rows[0].agetype = QString();
    h.rows[0].occupation = QStringLiteral(" Weaver ");
    EXPECT_EQ(h.checkages(), -1);
    h.storerows();
    ASSERT_EQ(h.selection.size(), 1u);
    const selectionrec& stored = h.selection[0];
    EXPECT_EQ((QStringList{stored.age, stored.agetype, stored.occupation, QString::number(stored.id)}),
              (QStringList{"32", "Y", "Weaver", "1"}));
    EXPECT_TRUE(h.has(1));
    EXPECT_FALSE(h.has(2));
}

TEST(HouseholdRows, EleventhScrollsAndScrollingKeepsTypedValues)
{
    family f;
    householdrows h = chosen(f, 10);
    EXPECT_EQ(state(h), "0/10: 1 2 3 4 5 6 7 8 9 10");
    const int32_t k = f.add("Eleventh");
    EXPECT_EQ(h.add(f.index.people[static_cast<size_t>(k)], k), 9);
    EXPECT_EQ(state(h), "^ 1/11: 2 3 4 5 6 7 8 9 10 _");
    h.rows[9].age = QStringLiteral("11");
    h.storerows();
    h.scrollup();
    EXPECT_EQ(state(h), "0/11 v: 1 2 3 4 5 6 7 8 9 10");
    h.rows[0].age = QStringLiteral("99"); // typed while scrolled up
    h.storerows();
    h.scrolldown();
    EXPECT_EQ(state(h), "^ 1/11: 2 3 4 5 6 7 8 9 10 11");
    h.scrollup();
    EXPECT_EQ(state(h), "0/11 v: 99 2 3 4 5 6 7 8 9 10");
    expectconsistent(h);
}

// Deleting the last row and deleting with rows hidden below: mainfrm_test.
TEST(HouseholdRows, Delete)
{
    family f;
    householdrows h = chosen(f, 4);
    h.rows[3].age = QStringLiteral("44"); // typed but not stored: rows move as they are
    EXPECT_EQ(h.deleterow(1), 3);
    EXPECT_EQ(state(h), "0/3: 1 3 44 . . . . . . .");
    h.storerows();
    expectconsistent(h);

    // Rows hidden above: the window is pulled down.
    family d;
    householdrows t = chosen(d, 12);
    ASSERT_EQ(state(t), "^ 2/12: 3 4 5 6 7 8 9 10 11 12");
    EXPECT_EQ(t.deleterow(4), 11); // the individual shown last
    EXPECT_EQ(state(t), "^ 1/11: 2 3 4 5 6 8 9 10 11 12");
    t.storerows();
    expectconsistent(t);
    t.deleterow(0);
    EXPECT_EQ(state(t), "0/10: 1 3 4 5 6 8 9 10 11 12");
    t.storerows();
    expectconsistent(t);
    EXPECT_EQ(t.selection.size(), 10u);
}

TEST(ImmediateFamily, KindsAndOrder)
{
    // John and Mary (married twice) with Ann and Tom; John's father and sister; a stranger.
    const auto ix = loadgedcombytes(qmtest::databytes("census/immediatefamily.ged"), flagtable{});
    const auto fam = immediatefamily(*ix, 0, true);
    std::vector<QString> texts;
    for (const auto& e : fam)
        texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<QString>{"CHI Smith, Ann (ID: 3)", "CHI Smith, Tom (ID: 4)",
                                           "PAR Smith, Old John (ID: 5)", "SIB Smith, Jane (ID: 6)",
                                           "WED Brown, Mary (ID: 2)", "WED Brown, Mary (ID: 2)"}));
    EXPECT_EQ(fam[0].person, 2);
}

TEST(CouldBeAlive, YearsAroundTheCensus)
{
    // No dates; born 1700, 1707, ABT 1847, 1846; died 1835, 1836; died BEF
    // 1800 and born BET 1700 AND 1702, which give no age: kept.
    const auto ix = loadgedcombytes(qmtest::databytes("census/couldbealive.ged"), flagtable{});
    const alivelist a = couldbealive(*ix, QDate(1841, 6, 6), dateorder::dmy);
    EXPECT_EQ(a.people, (std::vector<int32_t>{0, 2, 4, 6, 7, 8}));
    EXPECT_FALSE(a.toomany);

    const alivelist capped = couldbealive(*ix, QDate(1841, 6, 6), dateorder::dmy, 3);
    EXPECT_EQ(capped.people.size(), 4u);
    EXPECT_TRUE(capped.toomany);

    // Listed in label order: names first, then the bracketed dates.
    EXPECT_EQ(sortbylabel(*ix, a.people, false), (std::vector<int32_t>{2, 4, 8, 6, 7, 0}));
}

TEST(PeopleLists, OneOrderWhateverTheLocale)
{
    // Five children of Zed Zimmer, each with a census event in 1881.
    const auto ix = loadgedcombytes(qmtest::databytes("census/zimmer_children.ged"), flagtable{});
    const std::string expected =
        "\xC3\x89\x62\x65rt, Anne | Smith, John | Smith-Jones, Ann | van Dyke, Piet | Young, Yves";
    // The names of a list in its order, the father left out.
    const auto shown = [](const auto& list, const auto& text) {
        static const QRegularExpression extra(QStringLiteral("^CHI | \\(ID: \\d+\\)$| 30 Leeds$"));
        QStringList out;
        for (const auto& e : list)
            if (QString t = text(e); !t.startsWith(QLatin1String("Zimmer")))
                out << t.remove(extra);
        return out.join(QStringLiteral(" | ")).toStdString();
    };
    const auto label = [&](int32_t k) { return personlabel(ix->people[static_cast<size_t>(k)], false); };
    const auto text = [](const auto& e) { return e.text; };
    const QLocale before;
    for (const char* locale : {"C", "en_GB", "sv_SE"}) {
        std::setlocale(LC_ALL, (std::string(locale) + ".UTF-8").c_str());
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        const auto alive = couldbealive(*ix, QDate(1881, 4, 3), dateorder::dmy).people;
        EXPECT_EQ(shown(sortedpeople(*ix, false), label), expected) << locale;
        EXPECT_EQ(shown(sortbylabel(*ix, alive, false), label), expected) << locale;
        EXPECT_EQ(shown(immediatefamily(*ix, 0, false), text), expected) << locale;
        EXPECT_EQ(shown(findlist(*ix, false, {}), text), expected) << locale;
        EXPECT_EQ(shown(datedetails(*ix, QStringLiteral("1881"), false), text), expected) << locale;
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}
