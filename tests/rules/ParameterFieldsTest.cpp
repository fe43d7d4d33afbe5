// The public tables of the parameter members: complete and in place (any member left out or
// misplaced breaks the layout walk), with the structure's defaults, and with the words of the
// very rules the set operations check.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <set>
#include <string>

#include "orvmotion/ParameterFields.h"
#include "orvmotion/ParameterRules.h"

namespace {

using namespace Orvane::Motion;
namespace Fields = ParameterFields;

// Gives the bytes a member of this type takes, which the layout walk also uses as its alignment. A
// new type needs its own case here, because the 0 at the end would reach RoundUp as a divisor.
std::size_t SizeOf(Fields::Type type) {
    switch (type) {
        case Fields::Type::Bool:
            return sizeof(bool);
        case Fields::Type::Int32:
            return sizeof(int);
        case Fields::Type::UInt16:
            return sizeof(unsigned short);
        case Fields::Type::UInt32:
            return sizeof(unsigned int);
        case Fields::Type::Double:
            return sizeof(double);
    }
    return 0;
}

// Integer division drops the remainder: RoundUp(6, 4) is 9 / 4 * 4 = 8, and RoundUp(8, 4) is 11 /
// 4 * 4 = 8, so an aligned offset stays put. The alignment must not be 0.
std::size_t RoundUp(std::size_t at, std::size_t alignment) {
    return (at + alignment - 1) / alignment * alignment;
}

// Each member starts where the one before ends, rounded up to its own alignment (the
// members are scalars, so a type's alignment is its size), and the structure ends after
// the last one: only a table of every member in order walks the layout exactly.
TEST(ParameterFields, EveryTableWalksItsStructureMemberByMember) {
    std::set<std::string> seen;
    // Adding or removing a structure table means changing this count as well.
    ASSERT_EQ(Fields::All().size(), 11u);
    for (const Fields::Structure* structure : Fields::All()) {
        const std::string name = std::string(structure->owner) + "::" + structure->name;
        EXPECT_TRUE(seen.insert(name).second) << name;
        std::size_t end = 0;
        // Starting at 1 keeps the closing RoundUp valid for a table without fields.
        std::size_t widest = 1;
        std::set<std::string> members;
        for (const Fields::Field& field : structure->fields) {
            const std::size_t size = SizeOf(field.type);
            // After a bool at offset 0 the end is 1, so a double that follows must sit at
            // RoundUp(1, 8) = 8.
            EXPECT_EQ(field.offset, RoundUp(end, size)) << name << "." << field.name;
            EXPECT_TRUE(members.insert(field.name).second) << name << "." << field.name;
            // Goes on from the offset the table states, not the expected one, so one misplaced
            // field does not make each later field fail too.
            end = field.offset + size;
            widest = std::max(widest, size);
        }
        // The compiler pads the end to the widest member: members that end at 17 with a double
        // among them give a size of 24.
        EXPECT_EQ(RoundUp(end, widest), structure->size) << name;
    }
}

// Value-initialised objects carry the defaults written in the structures, and Get reads each
// member back through its table entry. A default changed in the structure but not in the table
// fails here under the member's name.
TEST(ParameterFields, DefaultsAreTheStructuresOwn) {
    const Alignment::MMFRotationParameter mmf{};
    const AngleAdjustment::AngleAdjustParameter adjust{};
    for (const auto* structure : {&Fields::Of<Alignment::MMFRotationParameter>()}) {
        for (const Fields::Field& field : structure->fields) {
            EXPECT_EQ(Fields::Get(&mmf, field), field.defaultValue) << field.name;
        }
    }
    for (const Fields::Field& field : Fields::Of<AngleAdjustment::AngleAdjustParameter>().fields) {
        EXPECT_EQ(Fields::Get(&adjust, field), field.defaultValue) << field.name;
    }
}

// The table's rule for a member is what the explanation says when that member breaks it.
TEST(ParameterFields, RuleWordsAreTheChecksOwn) {
    // An empty unit or rule expects an empty string in the table; a null pointer would fail the
    // comparison.
    struct Row {
        const Fields::Structure& structure;
        const char* member;
        const char* unit;
        const char* rule;
    };
    const Row rows[] = {
        {Fields::Of<Alignment::FlatParameter>(), "axisParamAX", "axis unit", "above 0"},
        {Fields::Of<Alignment::FlatParameter>(), "searchParamI", "ms", "0 or more"},
        {Fields::Of<Alignment::FlatParameter>(), "powerMeterRange", "dBm",
         "one of -60, -50, -40, -30, -20, -10, 0, 10, 20"},
        {Fields::Of<Alignment::FlatParameter>(), "xAxisID", "", "from 1 to the axis count"},
        {Fields::Of<Alignment::FlatParameter>(), "optionFlagA", "", ""},
        {Fields::Of<Alignment::TwoChRotationParameter>(), "powerMeterChannel2", "",
         "from 1 to the power-meter channel count; not powerMeterChannel1"},
        {Fields::Of<AngleAdjustment::AngleAdjustParameter>(), "tiltParamATy", "axis unit",
         "above 0 (while tyAxisID is not 0)"},
        {Fields::Of<AngleAdjustment::AngleAdjustParameter>(), "zParamC", "", "at most 1000"},
        {Fields::Of<Profile::ProfileParameter>(), "profileParamC", "ms", "0 or more"},
        {Fields::Of<Profile::RotationCenter>(), "centerX", "axis unit", ""},
    };
    for (const Row& row : rows) {
        const Fields::Field* field = Fields::Find(row.structure, row.member);
        // Stops the test on an unknown name, since the next lines read through the pointer.
        ASSERT_NE(field, nullptr) << row.member;
        EXPECT_STREQ(field->unit, row.unit) << row.member;
        EXPECT_STREQ(field->rule, row.rule) << row.member;
    }

    Alignment::FlatParameter flat{};
    // Valid, distinct axis numbers keep the axis rules out of the result, so the two values set
    // below are the only rules broken: 0 is not above 0, and -1 is not 0 or more.
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    flat.axisParamAX = 0.0;
    flat.searchParamI = -1.0;
    const auto broken = ParameterRules::Explain(flat);
    ASSERT_EQ(broken.size(), 2u);
    // The rule is looked up by the member the explanation names, so the order of the two entries
    // does not matter.
    EXPECT_EQ(broken[0].allowed,
              Fields::Find(Fields::Of<Alignment::FlatParameter>(), broken[0].member)->rule);
    EXPECT_EQ(broken[1].allowed,
              Fields::Find(Fields::Of<Alignment::FlatParameter>(), broken[1].member)->rule);
}

TEST(ParameterFields, SetStoresWhatTheMemberHoldsAndRefusesTheRest) {
    Profile::ProfileParameter profile{};
    const auto& table = Fields::Of<Profile::ProfileParameter>();
    const Fields::Field& axis = *Fields::Find(table, "axisID1");         // unsigned short
    const Fields::Field& count = *Fields::Find(table, "profileParamG");  // unsigned int
    const Fields::Field& speed = *Fields::Find(table, "profileParamE");  // double
    struct Row {
        const Fields::Field& field;
        double value;
        bool stored;
    };
    // The rows sit on both sides of each limit: 65535 and 4294967295 are the largest values of the
    // 16-bit and 32-bit members, and one more must be refused instead of wrapping to 0. Fractions
    // and NaN have no integer form, while the double member takes a negative fraction.
    const Row rows[] = {
        {axis, 3.0, true},
        {axis, 65535.0, true},
        {axis, 65536.0, false},
        {axis, -1.0, false},
        {axis, 1.5, false},
        {count, 4294967295.0, true},
        {count, 4294967296.0, false},
        {speed, -2.5, true},
        {axis, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Row& row : rows) {
        // The rows share one structure, so a refused value is compared with whatever the rows
        // before it left there. For the NaN row that is 65535; NaN itself would not compare equal
        // even to itself.
        const double before = Fields::Get(&profile, row.field);
        EXPECT_EQ(Fields::Set(&profile, row.field, row.value), row.stored) << row.value;
        EXPECT_EQ(Fields::Get(&profile, row.field), row.stored ? row.value : before) << row.value;
    }
    // The second row stored 65535, and the four refused axis values after it must have left it
    // alone.
    EXPECT_EQ(profile.axisID1, 65535);
    EXPECT_EQ(profile.profileParamE, -2.5);

    Alignment::FlatParameter flat{};
    const Fields::Field& flag =
        *Fields::Find(Fields::Of<Alignment::FlatParameter>(), "optionFlagB");
    // A bool member takes 1 but refuses 2, although a plain conversion would turn 2 into true.
    EXPECT_FALSE(Fields::Set(&flat, flag, 2.0));
    EXPECT_TRUE(Fields::Set(&flat, flag, 1.0));
    EXPECT_TRUE(flat.optionFlagB);
    // A name the table does not have gives a null pointer, which callers must check before use.
    EXPECT_EQ(Fields::Find(Fields::Of<Alignment::FlatParameter>(), "zAxisID"), nullptr);
}

}  // namespace
