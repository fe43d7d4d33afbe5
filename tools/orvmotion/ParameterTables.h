/*
 * Gives the commands one accessor per parameter structure, each returning a const reference to a
 * table that lives until the process ends. A command calls Read on it to fill a structure from a
 * parsed file, or Write to print the keys with their values.
 */
#pragma once

// The JSON keys of every parameter structure: exactly the structure's member names.

#include "ParameterFile.h"
#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Profile.h"

namespace OrvTool {

using Alignment = Orvane::Motion::Alignment;

const ParameterFields<Alignment::SingleParameter>& SingleFields();
const ParameterFields<Alignment::FlatParameter>& FlatFields();
const ParameterFields<Alignment::FocusParameter>& FocusFields();
const ParameterFields<Alignment::LoopBackParameter>& LoopBackFields();
const ParameterFields<Alignment::TwoChRotationParameter>& TwoChRotationFields();
const ParameterFields<Alignment::MMFRotationParameter>& MMFRotationFields();
// The three centre accessors accept the same keys but yield different types, so choose the one of
// the class that receives the centre.
const ParameterFields<Alignment::RotationCenter>& AlignmentCenterFields();
const ParameterFields<Orvane::Motion::AngleAdjustment::AngleAdjustParameter>& AngleAdjustFields();
const ParameterFields<Orvane::Motion::AngleAdjustment::RotationCenter>& AngleAdjustCenterFields();
const ParameterFields<Orvane::Motion::Profile::ProfileParameter>& ProfileFields();
const ParameterFields<Orvane::Motion::Profile::RotationCenter>& ProfileCenterFields();

}  // namespace OrvTool
