// Names of new objects: unique_name and the naming of every creation.

#include "fixtures/controller.h"
#include "support/testing.h"

namespace tervalis::testing {
namespace {

// Both ends are included: numbered("Unt", 1, 9) gives Unt1 to Unt9, nine names. A last number
// below the first gives an empty list.
QStringList numbered(const QString& base, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names.append(base + QString::number(i));
    return names;
}

// Each row calls the static unique_name with a list of taken names, so no project is needed. The
// eight-character limit only counts once a number is added: a free "Compressor" comes back whole
// with ten letters, while a taken one is cut to seven and becomes "Compres1". A two-digit number
// takes one more letter, hence "Statio10".
TEST(UniqueName, FirstFreeNameOfTheSeriesWithinEightCharacters)
{
    const QString pump_station = QStringLiteral("Насосная");  // 8 Cyrillic letters
    // QString stores each of these letters as two UTF-16 units, so the eight letters have size 16.
    // The expected wide.left(14) is therefore seven whole letters, which leaves room for one
    // digit. Counting units instead of letters would cut the name in the middle of a pair.
    const QString wide = QString::fromUtf8("\U0001D538\U0001D538\U0001D538\U0001D538\U0001D538\U0001D538\U0001D538"
                                           "\U0001D538");  // 8 letters outside the basic plane
    const struct {
        QString base;
        QStringList names;
        // Drops the digits at the end of the base before a new number is sought, but only if the
        // base is taken. With Pnt12 and Pnt1 taken, the stem Pnt goes on to Pnt2; the base "12"
        // has nothing left but its digits, so the result is the bare number "1".
        bool truncate_number;
        // Asks for a number even when the base itself is free, as default names need: "Unt" with
        // nothing taken gives "Unt1", not "Unt".
        bool number_required;
        QString expected;
    } cases[] = {
        {"Unt", {}, false, true, "Unt1"},
        {"Unt", {"Unt1", "Unt2"}, false, true, "Unt3"},
        {"Unt", {"Unt2"}, false, true, "Unt1"},
        {"Unt", numbered("Unt", 1, 9), false, true, "Unt10"},
        {"Pump", {"Pump"}, false, false, "Pump1"},
        {"Pump", {"Pump", "Pump1"}, false, false, "Pump2"},
        {"pump", {"Pump"}, false, false, "pump"},
        {"Compressor", {}, false, true, "Compres1"},
        {"Compressor", {"Compressor"}, false, false, "Compres1"},
        {"Compressor", {}, false, false, "Compressor"},
        {"Station", QStringList{"Station"} + numbered("Station", 1, 9), false, false, "Statio10"},
        {"Pnt12", {"Pnt12"}, true, false, "Pnt1"},
        {"Pnt12", {"Pnt12", "Pnt1"}, true, false, "Pnt2"},
        {"Pump", {"Pump"}, true, false, "Pump1"},
        {"12", {"12"}, true, false, "1"},
        {pump_station, {pump_station}, false, false, QStringLiteral("Насосна1")},
        {QStringLiteral("Компрессор"), {}, false, true, QStringLiteral("Компрес1")},
        {QStringLiteral("Агр"), numbered(QStringLiteral("Агр"), 1, 9), false, true, QStringLiteral("Агр10")},
        {wide, {wide}, false, false, wide.left(14) + QStringLiteral("1")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectControl::unique_name(c.base, c.names, c.truncate_number, c.number_required), c.expected)
            << c.base.toStdString() << " among " << c.names.join(',').toStdString();
}

using Naming = ControllerTest;

// The kinds with names, each made under a branch d/u/p/s of its own.
struct NamedKind {
    const char* label;
    bool needs_diagrams_and_routes;
    // The branch is passed as its lowest object, the capture specification. Each creator climbs
    // parent() from there to the container its kind needs, so one signature serves all six kinds.
    std::function<std::shared_ptr<BaseObject>(ProjectControl&, const std::shared_ptr<BaseCaptureSpecification>& branch,
                                              std::optional<QString> name, bool truncate_number)>
        create;
};

// The order of these entries must match the default names in check_naming, which pairs the two
// lists by position.
const NamedKind named_kinds[] = {
    {"database", false,
     [](ProjectControl& control, const auto&, std::optional<QString> name, bool truncate) {
         // A database sits directly under the project, so the branch is not used here and the
         // branch's own database counts among the siblings.
         return control.create_database({.name = name}, truncate);
     }},
    {"unit", false,
     [](ProjectControl& control, const auto& spec, std::optional<QString> name, bool truncate) {
         return control.create_unit(spec->parent()->parent()->parent(), {.name = name}, truncate);
     }},
    {"point", false,
     [](ProjectControl& control, const auto& spec, std::optional<QString> name, bool truncate) {
         return control.create_point(spec->parent()->parent(), {.name = name}, truncate);
     }},
    {"capture specification", false,
     [](ProjectControl& control, const auto& spec, std::optional<QString> name, bool truncate) {
         return control.create_spec(spec->parent(), {.name = name}, truncate);
     }},
    {"diagram", true,
     [](ProjectControl& control, const auto& spec, std::optional<QString> name, bool truncate) {
         return control.create_diagram(spec->parent()->parent(), {.name = name}, truncate);
     }},
    {"route", true,
     [](ProjectControl& control, const auto& spec, std::optional<QString> name, bool truncate) {
         return control.create_route(spec->parent()->parent(), {.name = name}, truncate);
     }},
};

void check_naming(Naming& test, bool diagrams_and_routes)
{
    // Entry n belongs to entry n of named_kinds; a kind added or moved there needs the same change
    // here.
    const QString defaults[] = {"DB", "Unt", "Pnt", "Spc", "Dgm", "Rt"};
    int kind_number = 0;
    for (const NamedKind& kind : named_kinds) {
        // The counter moves on before the skip below, so the pairing holds when kinds are passed
        // over: the diagram, fifth in the table, still gets "Dgm". From here on it counts from
        // one, which makes that kind's branch "d5".
        const QString default_name = defaults[kind_number++];
        if (kind.needs_diagrams_and_routes != diagrams_and_routes)
            continue;
        SCOPED_TRACE(kind.label);
        ProjectControl& control = test.control();
        const auto branch = test.add_branch(QStringLiteral("d") + QString::number(kind_number));
        // Every call creates an object that stays in the project, so each expectation below
        // depends on the calls before it and their order matters.
        const auto name_of = [&](std::optional<QString> name, bool truncate = false) {
            return describe(kind.create(control, branch, std::move(name), truncate));
        };
        // The default name always carries a number, even for the first of its kind.
        EXPECT_EQ(name_of(std::nullopt), default_name + "1");
        EXPECT_EQ(name_of(std::nullopt), default_name + "2");
        // A free name is kept as given, whatever its length.
        EXPECT_EQ(name_of(QStringLiteral("Compressor")), "Compressor");
        // An empty name is still a given name, unlike nullopt: it is kept as it is and no default
        // takes its place.
        EXPECT_EQ(name_of(QString()), "");
        // A name a sibling bears is numbered; with truncation its own number goes first.
        EXPECT_EQ(name_of(QStringLiteral("Compressor")), "Compres1");
        // Nothing is called Tag5 yet, so the request to truncate has no effect.
        EXPECT_EQ(name_of(QStringLiteral("Tag5"), true), "Tag5");
        EXPECT_EQ(name_of(QStringLiteral("Tag1")), "Tag1");
        // Tag5 is now taken, so its digit is dropped. The stem Tag is numbered from 1, Tag1 was
        // taken just above, and Tag2 is the first free name.
        EXPECT_EQ(name_of(QStringLiteral("Tag5"), true), "Tag2");
    }
}

TEST_F(Naming, NewDatabasesUnitsPointsAndSpecificationsAreNamedUniquely)
{
    check_naming(*this, false);
}

TEST_F(Naming, NewDiagramsAndRoutesAreNamedUniquely)
{
    check_naming(*this, true);
}

}  // namespace
}  // namespace tervalis::testing
