// Saved comparison and trend sets.

#include "data_test.h"

namespace tervalis::testing {
namespace {

using h5::Type;
using Sets = KeyedEntries;

// Fields not assigned here keep CurveRecord's defaults. Callers vary the colour to tell curves
// apart once they are read back.
CurveRecord array_curve(const std::shared_ptr<BaseCaptureSpecification>& spec, const QString& key,
                        const QString& color = QStringLiteral("blue"))
{
    CurveRecord curve;
    curve.spec = spec;
    curve.data_type = DataType::ARRAY;
    curve.data_index = key;
    curve.pen_color = color;
    return curve;
}

// Every pen and symbol field is given an explicit value, so a round trip compares what was stored
// and not just whatever CurveRecord starts with. A dynamic curve names its data through the list
// data_indices, where an array curve uses the single data_index.
CurveRecord trend_curve(const std::shared_ptr<BaseCaptureSpecification>& spec, const QStringList& keys)
{
    CurveRecord curve;
    curve.spec = spec;
    curve.data_type = DataType::DYNAMIC;
    curve.data_indices = keys;
    curve.pen_color = QStringLiteral("#12ab9f");
    curve.pen_width = 3;
    curve.pen_style = Qt::DashDotDotLine;
    curve.symbol = QStringLiteral("t1");
    curve.symbol_size = 7;
    return curve;
}

::testing::AssertionResult same_curves(const QList<CurveRecord>& got, const QList<CurveRecord>& wanted)
{
    // The sizes must match before the loop starts, because it runs over got and indexes wanted
    // with the same i.
    if (got.size() != wanted.size())
        return ::testing::AssertionFailure() << got.size() << " curves, expected " << wanted.size();
    for (qsizetype i = 0; i < got.size(); ++i) {
        const CurveRecord& g = got[i];
        const CurveRecord& w = wanted[i];
        // The specs are shared pointers, so they are compared by object identity and not by
        // content. After a reopen the caller has to put the reopened project's spec objects into
        // the wanted list first, or equal curves count as different.
        if (g.spec != w.spec || g.data_type != w.data_type || g.data_index != w.data_index ||
            g.data_indices != w.data_indices || g.pen_color != w.pen_color || g.pen_width != w.pen_width ||
            g.pen_style != w.pen_style || g.symbol != w.symbol || g.symbol_size != w.symbol_size)
            return ::testing::AssertionFailure() << "curve " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Reaches the set through the HDF5 groups and not through the project's set methods, so tests can
// check or alter what is really in the file. A set's group is named by its index in plain decimal,
// such as "10".
h5::Group set_group(hdf5::Project& project, int index)
{
    return project.h5_file().root().open_group(hdf5::layout::SETS).open_group(QString::number(index));
}

TEST_F(Sets, IndicesReuseTheSmallestFreeNumber)
{
    auto& p = project();
    EXPECT_EQ(p.get_set_indices_list(), QList<int>());
    for (int expected : {0, 1, 2})
        EXPECT_EQ(p.create_set(SetType::ARRAY, QStringLiteral("s"), {}), expected);
    p.delete_set(1);
    // Deleting 1 from 0, 1, 2 leaves a gap, which is filled before the next new number, 3, is
    // handed out.
    EXPECT_EQ(p.create_set(SetType::ARRAY, QStringLiteral("s"), {}), 1);
    EXPECT_EQ(p.create_set(SetType::ARRAY, QStringLiteral("s"), {}), 3);
    for (int i = 4; i <= 10; ++i)
        p.create_set(SetType::DYNAMIC, QStringLiteral("s"), {});
    // Removing 3 to 9 leaves 0, 1, 2 and 10, so the list holds a two-digit index next to single
    // digits.
    for (int i = 3; i <= 9; ++i)
        p.delete_set(i);
    // The indices come in the text order of the group names, where "10" sorts before "2". A caller
    // that needs numeric order has to sort them.
    EXPECT_EQ(fixture.reopen().get_set_indices_list(), (QList<int>{0, 1, 10, 2}));

    // Members of other names cannot be reached by an index: they are left out, and 3 names "3" alone.
    h5::Group sets = project().h5_file().root().open_group(hdf5::layout::SETS);
    // "03" would parse to 3 but is not how 3 is written, "-3" is negative, and "99999999999" does
    // not fit a 32-bit int. Accepting a name merely because it parses would list sets that cannot
    // be opened by their index.
    for (const char* foreign : {"03", "-3", "x", "99999999999"})
        sets.create_group(foreign);
    EXPECT_EQ(project().get_set_indices_list(), (QList<int>{0, 1, 10, 2}));
    EXPECT_THROW(project().get_set(3), h5::NotFoundError);
    // "03" does not occupy index 3, so 3 is still the smallest free number.
    EXPECT_EQ(project().create_set(SetType::ARRAY, QStringLiteral("s"), {}), 3);
}

TEST_F(Sets, AFileWithoutSetsGetsItsGroupBack)
{
    // With the group gone, even the listing has to cope: it returns an empty list, and the group
    // exists again afterwards. That is checked before create_set runs, since create_set could
    // otherwise be what brought the group back.
    project().h5_file().root().unlink(hdf5::layout::SETS);
    EXPECT_EQ(project().get_set_indices_list(), QList<int>());
    EXPECT_TRUE(project().h5_file().root().contains(hdf5::layout::SETS));
    EXPECT_EQ(project().create_set(SetType::ARRAY, QString(), {}), 0);
}

TEST_F(Sets, CurvesAreStoredWithTheirStylesAndComeBackInOrder)
{
    const QStringList keys = {measure(at(8)), measure(at(9)), measure(at(10))};
    QList<CurveRecord> curves;
    // Curves 2, 5, 8 and 11 are dynamic with their keys in reverse order of measuring; the others
    // are array curves coloured "c0", "c1", "c3" and so on. Twelve curves are enough to get
    // entries "10" and "11", whose text order differs from their numeric order.
    for (int i = 0; i < 12; ++i) {
        if (i % 3 == 2)
            curves.append(trend_curve(spec(), {keys[2], keys[0]}));
        else
            curves.append(array_curve(spec(), keys[i % 3], QStringLiteral("c%1").arg(i)));
    }
    // Curve 4 is an array curve that differs in pen style, and curve 5 is a dynamic one, so its
    // cleared list checks that an empty key list survives storage.
    curves[4].pen_style = Qt::DotLine;
    curves[5].data_indices.clear();
    // The 123 milliseconds are there to be dropped: the stored text ends at 14:05:09, and the time
    // read back has no fraction either.
    const QDateTime created(QDate(2025, 3, 7), QTime(14, 5, 9, 123));
    int index = 0;
    {
        // The fixed clock lives only for this block, so it covers the creation and nothing after
        // it. The index is declared outside because the checks below need it.
        ScopedInstance<hdf5::StoreClock> clock(std::make_unique<FixedClock>(created));
        index = project().create_set(SetType::DYNAMIC, QStringLiteral("Тренд"), curves);
    }
    auto& reopened = fixture.reopen();
    const h5::Group set = set_group(reopened, index);
    EXPECT_EQ(set.attribute_names(), (std::vector<std::string>{"edit_datetime", "name", "set_type"}));
    EXPECT_EQ(set.attribute_info("set_type").type, Type::INT64);
    // The enumerator's number is part of the file format. Renumbering SetType would change the
    // meaning of sets already stored.
    EXPECT_EQ(set.read_attribute("set_type").to_int(), 1);
    EXPECT_EQ(set.read_attribute("edit_datetime").to_text(), QStringLiteral("2025-03-07T14:05:09"));
    EXPECT_EQ(set.open_group(hdf5::layout::MARKERS).member_count(), 0u);
    const h5::Group data = set.open_group(hdf5::layout::DATA);
    EXPECT_EQ(data.member_names(), (std::vector<std::string>{"0", "1", "10", "11", "2", "3", "4", "5", "6", "7",
                                                             "8", "9"}));
    // Entry 0 is an array curve and entry 2 a dynamic one. Each carries either data_index or
    // data_indices, never both, and the remaining attributes are the same.
    const struct {
        const char* entry;
        std::vector<std::string> attributes;
    } entries[] = {
        {"0", {"data_index", "data_type", "pen_color", "pen_style", "pen_width", "spec", "symbol", "symbol_size"}},
        {"2", {"data_indices", "data_type", "pen_color", "pen_style", "pen_width", "spec", "symbol", "symbol_size"}},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        const h5::Dataset entry = data.open_dataset(e.entry);
        // The dataset itself holds no values; everything known about a curve is in its attributes.
        EXPECT_TRUE(entry.is_empty());
        EXPECT_EQ(entry.type(), Type::FLOAT32);
        EXPECT_EQ(entry.attribute_names(), e.attributes);
        for (const char* text : {"pen_color", "symbol"})
            EXPECT_EQ(entry.attribute_info(text).type, Type::TEXT);
        for (const char* number : {"data_type", "pen_width", "pen_style", "symbol_size"})
            EXPECT_EQ(entry.attribute_info(number).type, Type::INT64);
        // The spec is stored as an object reference, not as a path, so it is resolved through the
        // file before the paths are compared.
        EXPECT_EQ(entry.attribute_info("spec").type, Type::REFERENCE);
        EXPECT_EQ(reopened.h5_file().path_of(entry.read_attribute("spec").to_reference()), spec()->h5_object().path());
    }
    EXPECT_EQ(data.open_dataset("0").attribute_info("data_index").type, Type::TEXT);
    EXPECT_TRUE(data.open_dataset("0").attribute_info("data_index").scalar);
    EXPECT_EQ(data.open_dataset("2").attribute_info("data_indices").type, Type::TEXT);
    EXPECT_EQ(data.open_dataset("2").attribute_info("data_indices").count, 2u);

    const SetRecord record = reopened.get_set(index);
    EXPECT_EQ(record.name, QStringLiteral("Тренд"));
    EXPECT_EQ(record.set_type, SetType::DYNAMIC);
    EXPECT_FALSE(record.error);
    // The reopened project's own object of the capture specification.
    for (CurveRecord& curve : curves)
        curve.spec = spec();
    // The comparison goes by position, so get_set has to return the entries by number, 0 to 11,
    // although the group lists "10" and "11" before "2".
    EXPECT_TRUE(same_curves(record.data, curves));
    EXPECT_EQ(reopened.get_set_name(index), QStringLiteral("Тренд"));
    EXPECT_EQ(reopened.get_set_type(index), SetType::DYNAMIC);
    EXPECT_EQ(reopened.get_set_datetime(index), QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)));
}

// Runs a chain of updates on one set. Each row gives the state expected after all rows so far, so
// the order of the rows matters.
TEST_F(Sets, UpdatesReplaceWhatTheyAreGiven)
{
    const QString key = measure(at(8));
    const QDateTime start(QDate(2025, 3, 7), QTime(10, 0));
    int index = 0;
    {
        ScopedInstance<hdf5::StoreClock> clock(std::make_unique<FixedClock>(start));
        index = project().create_set(SetType::ARRAY, QStringLiteral("A"),
                                     {array_curve(spec(), key), array_curve(spec(), key), array_curve(spec(), key)});
    }
    // The marker is added straight to the file so that the steps can show that replacing the
    // curves leaves it alone and that only clear_markers removes it.
    set_group(project(), index).open_group(hdf5::layout::MARKERS).create_empty_dataset("0");
    const struct {
        const char* name;
        // A field left out of the update keeps its part of the set. An empty data_list is not the
        // same as a missing one: it removes all curves.
        SetUpdate update;
        const char* set_name;
        std::vector<std::string> entries;
        std::size_t markers;
        // Whether the step renews the edit time. Asking for a change is enough: giving the name
        // "B" a second time still stamps the set, while an empty update does not.
        bool stamped;
    } steps[] = {
        {"nothing asked", {}, "A", {"0", "1", "2"}, 1, false},
        {"a name", {.name = QStringLiteral("B")}, "B", {"0", "1", "2"}, 1, true},
        {"the same name again", {.name = QStringLiteral("B")}, "B", {"0", "1", "2"}, 1, true},
        {"one curve", {.data_list = QList<CurveRecord>{trend_curve(spec(), {key})}}, "B", {"0"}, 1, true},
        {"no curves", {.data_list = QList<CurveRecord>{}}, "B", {}, 1, true},
        {"the markers", {.clear_markers = true}, "B", {}, 0, true},
    };
    QDateTime expected_time = start;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        SCOPED_TRACE(s.name);
        // Each step has its own minute, 10:01 for the first and 10:06 for the sixth, so a missing
        // or unwanted stamp shows. After the first step the set must still say 10:00.
        const QDateTime now = start.addSecs(qint64(i + 1) * 60);
        ScopedInstance<hdf5::StoreClock> clock(std::make_unique<FixedClock>(now));
        project().update_set(index, s.update);
        if (s.stamped)
            expected_time = now;
        const h5::Group set = set_group(project(), index);
        EXPECT_EQ(set.open_group(hdf5::layout::DATA).member_names(), s.entries);
        EXPECT_EQ(set.open_group(hdf5::layout::MARKERS).member_count(), s.markers);
        EXPECT_EQ(project().get_set_datetime(index), expected_time);
        const SetRecord record = project().get_set(index);
        EXPECT_EQ(record.name, QString::fromLatin1(s.set_name));
        EXPECT_EQ(record.data.size(), qsizetype(s.entries.size()));
        EXPECT_FALSE(record.error);
    }
    // Reopening shows that the result is in the file, and that none of the updates touched the set
    // type.
    const SetRecord kept = fixture.reopen().get_set(index);
    EXPECT_EQ(kept.set_type, SetType::ARRAY);
    EXPECT_TRUE(kept.data.isEmpty());
}

TEST_F(Sets, CurvesOutsideTheProjectAreRefusedBeforeAnythingChanges)
{
    const QString key = measure(at(8));
    const int index = project().create_set(SetType::ARRAY, QStringLiteral("A"), {array_curve(spec(), key)});
    TemporaryProject other({1, 1, 1, 1});
    const auto removed = project().create_capture_spec(first_point(project()));
    project().delete_capture_spec(removed);
    // Three ways for a spec not to belong to the project: it comes from another project, it has
    // been deleted, or it is null.
    const std::shared_ptr<BaseCaptureSpecification> outside[] = {first_spec(other.project()), removed, nullptr};
    // Taken after the extra spec was created and deleted, so that only the refused calls below
    // could make a difference.
    const Snapshot before = snapshot(project());
    for (const auto& foreign : outside) {
        // The valid curve comes first. Checking each curve just before writing it would leave the
        // first one written when the second is refused, so the whole list has to be checked up
        // front.
        const QList<CurveRecord> curves = {array_curve(spec(), key), array_curve(foreign, key)};
        EXPECT_THROW(project().update_set(index, {.name = QStringLiteral("B"), .data_list = curves}),
                     hdf5::StoreError);
        EXPECT_THROW(project().create_set(SetType::ARRAY, QStringLiteral("C"), curves), hdf5::StoreError);
        EXPECT_EQ(snapshot(project()), before);
    }
}

// The update asks for a name, curves and cleared markers, but the markers group is missing. All
// groups therefore have to be found before the first write; otherwise the new name or the emptied
// curve list would remain after the exception.
TEST_F(Sets, AnUpdateOfASetLackingAGroupChangesNothing)
{
    const QString key = measure(at(8));
    const int index = project().create_set(SetType::ARRAY, QStringLiteral("A"), {array_curve(spec(), key)});
    set_group(project(), index).unlink(hdf5::layout::MARKERS);
    const Snapshot before = snapshot(project());
    EXPECT_THROW(project().update_set(index, {.name = QStringLiteral("B"), .data_list = QList<CurveRecord>{},
                                              .clear_markers = true}),
                 h5::NotFoundError);
    EXPECT_EQ(snapshot(project()), before);
}

TEST_F(Sets, AFailedCreationLeavesNoSetBehind)
{
    const QString key = measure(at(8));
    const Snapshot before = snapshot(project());
    // The first three steps are attributes of the set, the last three attributes of a curve entry.
    // Failures thus strike both before and after the set has begun to receive curves, and each
    // time the file must look as it did before.
    for (const char* step : {"set_type", "edit_datetime", "name", "spec", "data_index", "symbol_size"}) {
        SCOPED_TRACE(step);
        ScopedInstance<hdf5::detail::WriteFault> fault(std::make_unique<FailAt>(step));
        EXPECT_THROW(project().create_set(SetType::ARRAY, QStringLiteral("A"), {array_curve(spec(), key)}), Error);
        EXPECT_EQ(snapshot(project()), before);
    }
    // The fault ended with the loop body, so this creation succeeds. Getting index 0 shows that no
    // failed attempt still occupies a number.
    EXPECT_EQ(project().create_set(SetType::ARRAY, QStringLiteral("A"), {}), 0);
}

TEST_F(Sets, CurvesWhoseDataAreGoneMarkTheSet)
{
    const auto first = spec();
    const auto second = std::dynamic_pointer_cast<hdf5::CaptureSpec>(project().create_capture_spec(first_point(project())));
    const QString k1 = measure(at(8));
    const QString k2 = *project().create_data(second, {}, std::nullopt, taken(at(9)));
    const QString k3 = *project().create_data(second, {}, std::nullopt, taken(at(10)));
    const int index = project().create_set(
        SetType::ARRAY, QStringLiteral("A"),
        {array_curve(first, k1), trend_curve(second, {k2, k3}), array_curve(second, k2, QStringLiteral("red"))});
    // Reads the set afresh on each call. The three colours differ, so the result tells which
    // curves are left and in what order.
    const auto colours = [&](hdf5::Project& p) {
        QStringList result;
        for (const CurveRecord& curve : p.get_set(index).data)
            result.append(curve.pen_color);
        return result;
    };

    // A measurement gone: its curve stays.
    project().delete_data(second, k3);
    // The dynamic curve used k2 and k3. Losing k3 sets the error flag, but the curve is still
    // returned.
    EXPECT_TRUE(project().get_set(index).error);
    EXPECT_EQ(colours(project()), (QStringList{"blue", "#12ab9f", "red"}));

    // A capture specification gone: its curve is left out, also once a new capture specification takes
    // the deleted one's place in the file, in this session and after reopening.
    const QString path = QString::fromStdString(first->h5_object().path());
    project().delete_capture_spec(first);
    // The steps build on one another, and the set is checked after each: the flag must stay set
    // and the blue curve must stay out.
    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"deleted", [] {}},
        {"replaced", [&] { project().create_capture_spec(first_point(project())); }},
        {"reopened", [&] { fixture.reopen(); }},
        {"replaced after reopening", [&] {
             for (int i = 0; i < 3; ++i)
                 project().create_capture_spec(first_point(project()));
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        const SetRecord record = project().get_set(index);
        EXPECT_TRUE(record.error);
        EXPECT_EQ(colours(project()), (QStringList{"#12ab9f", "red"}));
        // A curve whose spec has this path would mean that the old reference had been taken for a
        // newly created spec.
        for (const CurveRecord& curve : record.data)
            EXPECT_NE(QString::fromStdString(std::dynamic_pointer_cast<hdf5::CaptureSpec>(curve.spec)->h5_object().path()),
                      path);
    }
}

TEST_F(Sets, ReferencesResolveToCaptureSpecificationsOnly)
{
    auto& p = project();
    // Shared pointers compare by identity, so the lookup has to return the project's existing
    // object and not a second one for the same group.
    EXPECT_EQ(p.spec_by_ref(spec()->h5_object().reference()), spec());
    // A point and the root group are real objects in the file but not capture specifications, so
    // they give null and not an exception.
    EXPECT_EQ(p.spec_by_ref(first_point(p)->h5_object().reference()), nullptr);
    EXPECT_EQ(p.spec_by_ref(p.h5_file().root().reference()), nullptr);
    // References to addresses that hold no object, or lie beyond the file, resolve to nothing.
    for (std::uint64_t address : {std::uint64_t{8}, std::uint64_t{12345}, std::uint64_t{1} << 40})
        EXPECT_EQ(p.spec_by_ref(h5::Reference{address}), nullptr) << address;
    TemporaryProject empty;
    EXPECT_EQ(empty.project().spec_by_ref(empty.project().h5_file().root().reference()), nullptr);
}

TEST_F(Sets, ASetStoredWithoutANameHasAnEmptyName)
{
    const int index = project().create_set(SetType::ARRAY, QStringLiteral("A"), {});
    set_group(project(), index).delete_attribute("name");
    auto& reopened = fixture.reopen();
    // The two readers report a missing name differently: get_set_name gives an empty string, while
    // get_set keeps the absence visible as nullopt.
    EXPECT_EQ(reopened.get_set_name(index), QString());
    EXPECT_EQ(reopened.get_set(index).name, std::nullopt);
}

TEST_F(Sets, ASetIndexThatNamesNoSetFails)
{
    project().create_set(SetType::ARRAY, QStringLiteral("A"), {});
    // One set exists at index 0, so the calls below fail for want of the index and not of any sets
    // at all. The snapshot shows that a failing update or delete writes nothing.
    const Snapshot before = snapshot(project());
    auto& p = project();
    EXPECT_THROW(p.get_set(1), h5::NotFoundError);
    EXPECT_THROW(p.get_set_name(1), h5::NotFoundError);
    EXPECT_THROW(p.get_set_type(1), h5::NotFoundError);
    EXPECT_THROW(p.get_set_datetime(1), h5::NotFoundError);
    EXPECT_THROW(p.update_set(1, {.name = QStringLiteral("B")}), h5::NotFoundError);
    EXPECT_THROW(p.delete_set(1), h5::NotFoundError);
    EXPECT_THROW(p.delete_set(-1), h5::NotFoundError);
    EXPECT_EQ(snapshot(project()), before);
}

}  // namespace
}  // namespace tervalis::testing
