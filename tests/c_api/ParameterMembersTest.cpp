// The C interface carries every member of every C++ parameter structure: the member lists of
// its conversions name exactly the fields of the library's field tables.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "c_api/ParameterMembers.h"
#include "orvmotion/ParameterFields.h"

namespace {

using namespace Orvane::Motion;
namespace Fields = Orvane::Motion::ParameterFields;

// Makes a string literal with a trailing comma, so a member list expands straight into a braced
// initializer: members a and b become {"a", "b",}, where the last comma is allowed.
#define ORV_NAME(member) #member,

// The tag type selects the field table of Structure. Collecting into a set makes the comparison
// independent of the order in which members are listed.
template <class Structure>
std::set<std::string> FieldNames() {
    std::set<std::string> names;
    for (const auto& field : Fields::Describe(Fields::Tag<Structure>{}).fields) {
        names.insert(field.name);
    }
    return names;
}

// Each row pairs the names in a conversion list with those in the field table. A member added to
// only one side makes the sets differ, so both have to change together.
TEST(ParameterMembers, NameEveryFieldOfEachStructure) {
    const struct {
        const char* structure;
        std::set<std::string> listed;
        std::set<std::string> fields;
    } rows[] = {
        {"SingleParameter",
         {ORV_SINGLE_MEMBERS(ORV_NAME)},
         FieldNames<Alignment::SingleParameter>()},
        {"FlatParameter", {ORV_FLAT_MEMBERS(ORV_NAME)}, FieldNames<Alignment::FlatParameter>()},
        {"FocusParameter", {ORV_FOCUS_MEMBERS(ORV_NAME)}, FieldNames<Alignment::FocusParameter>()},
        {"LoopBackParameter",
         {ORV_LOOP_BACK_MEMBERS(ORV_NAME)},
         FieldNames<Alignment::LoopBackParameter>()},
        {"TwoChRotationParameter",
         {ORV_TWO_CH_MEMBERS(ORV_NAME)},
         FieldNames<Alignment::TwoChRotationParameter>()},
        {"MMFRotationParameter",
         {ORV_MMF_MEMBERS(ORV_NAME)},
         FieldNames<Alignment::MMFRotationParameter>()},
        {"AngleAdjustParameter",
         {ORV_ADJUST_MEMBERS(ORV_NAME)},
         FieldNames<AngleAdjustment::AngleAdjustParameter>()},
        {"ProfileParameter", {ORV_SCAN_MEMBERS(ORV_NAME)}, FieldNames<Profile::ProfileParameter>()},
        {"RotationCenter", {ORV_CENTER_MEMBERS(ORV_NAME)}, FieldNames<Alignment::RotationCenter>()},
    };
    for (const auto& row : rows) {
        // EXPECT lets the remaining rows run after a mismatch, and the structure's name tells
        // which row failed.
        EXPECT_EQ(row.listed, row.fields) << row.structure;
    }
}

}  // namespace
