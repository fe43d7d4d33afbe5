// AxisComponents, Axis2D and Axis3D.

#include <pybind11/stl.h>

#include "Bindings.h"
#include "Common.h"
#include "Construction.h"
#include "MotionEnums.h"
#include "Struct.h"
#include "orvmotion/Axis2D.h"
#include "orvmotion/Axis3D.h"
#include "orvmotion/AxisComponents.h"

// Publishes single axes, two-axis groups and three-axis stages to Python as three classes built on
// the same pattern. Each binder creates the class, nests its enumerations and, for groups and
// stages, a point structure in it, and then adds constructors and calls. Constructors go through a
// capability check before the C++ object is made, so bad axis numbers surface as Python
// exceptions, whereas moves and settings report a refusal through a returned code. State queries
// mostly answer from the status snapshot; GetTargetPosition reads the controller and can raise
// AdsError.
ORVPY_INT_ENUM(Orvane::Motion::AxisComponents::ErrorCode, "AxisComponents.ErrorCode")
ORVPY_INT_ENUM(Orvane::Motion::AxisComponents::Status, "AxisComponents.Status")
ORVPY_INT_ENUM(Orvane::Motion::Axis2D::ErrorCode, "Axis2D.ErrorCode")
ORVPY_INT_ENUM(Orvane::Motion::Axis2D::Status, "Axis2D.Status")
ORVPY_INT_ENUM(Orvane::Motion::Axis3D::ErrorCode, "Axis3D.ErrorCode")
ORVPY_INT_ENUM(Orvane::Motion::Axis3D::Status, "Axis3D.Status")

namespace OrvPy {
namespace {

using Orvane::Motion::Axis2D;
using Orvane::Motion::Axis3D;
using Orvane::Motion::AxisComponents;

void BindAxisComponents(py::module_& module) {
    using A = AxisComponents;
    py::class_<A> axis(module, "AxisComponents",
                       "One motor axis (1-based). Commands check the axis state first and send "
                       "nothing when refused; queries come from the status snapshot.");
    // One template serves all three classes, taking the class itself as its argument, because each
    // has its own ErrorCode and Status types. AxisComponents.ErrorCode and Axis2D.ErrorCode are
    // therefore separate Python types even where their members share a name.
    BindMotionEnums<A>(axis);
    axis.def(py::init([](unsigned long axisNumber) {
                 // Checks the number before the C++ constructor runs. Axis 0 converts to unsigned
                 // long and is refused here with ValueError; -1 does not fit the type, so pybind11
                 // raises TypeError before this lambda is entered.
                 RequireConstructible(Orvane::Motion::Capabilities::CheckAxis(axisNumber));
                 // Returned by value; pybind11 moves it into the instance that Python then owns,
                 // so its lifetime follows the Python object.
                 return A(axisNumber);
             }),
             py::arg("axisNumber"),
             "Raises ValueError for axis 0 or above the controller's axis count. No traffic.")
        .def("MoveAbsolute", &A::MoveAbsolute, py::arg("target"), ReleaseGil(),
             "Sends the move to `target` when the move check passes; returns the check's result.")
        .def("MoveRelative", &A::MoveRelative, py::arg("distance"), ReleaseGil(),
             "Sends the move by `distance` when the check of its target passes.")
        .def("ReturnOrigin", &A::ReturnOrigin, ReleaseGil(), "Sends the origin return.")
        .def("Stop", &A::Stop, ReleaseGil(), "Always sends the stop; returns the state found.")
        .def("TurnOnServo", &A::TurnOnServo, ReleaseGil(), "Sends servo on unless refused.")
        .def("TurnOffServo", &A::TurnOffServo, ReleaseGil(), "Always sends servo off.")
        .def("ResetError", &A::ResetError, ReleaseGil(), "Always sends the error reset.")
        .def("SetSineMotion", &A::SetSineMotion, py::arg("on"), ReleaseGil(),
             "Always sends sine motion on or off.")
        .def("SetMaxSpeed", &A::SetMaxSpeed, py::arg("maxSpeed"), ReleaseGil(),
             "Sends the value; InvalidParameterError for a value not greater than 0.")
        .def("SetAccelTime", &A::SetAccelTime, py::arg("accelTime"), ReleaseGil(),
             "As SetMaxSpeed.")
        .def("SetDecelTime", &A::SetDecelTime, py::arg("decelTime"), ReleaseGil(),
             "As SetMaxSpeed.")
        .def("SetFulcrumSpan", &A::SetFulcrumSpan, py::arg("fulcrumSpan"), ReleaseGil(),
             "As SetMaxSpeed.")
        .def("SetEncoderStepLength", &A::SetEncoderStepLength, py::arg("stepLength"), ReleaseGil(),
             "As SetMaxSpeed.")
        .def("SetCWTorqueLimit", &A::SetCWTorqueLimit, py::arg("torqueLimit"), ReleaseGil(),
             "Sends the value; InvalidParameterError outside 0 to 6553.5.")
        .def("SetCCWTorqueLimit", &A::SetCCWTorqueLimit, py::arg("torqueLimit"), ReleaseGil(),
             "As SetCWTorqueLimit.")
        .def("GetErrorCode", &A::GetErrorCode, ReleaseGil(), "The axis error. Sends nothing.")
        .def("GetStatus", &A::GetStatus, ReleaseGil(), "The axis state. Sends nothing.")
        .def("GetActualPosition", &A::GetActualPosition, ReleaseGil(),
             "The actual position from the snapshot.")
        .def("GetTargetPosition", &A::GetTargetPosition, ReleaseGil(),
             "The commanded target read from the controller; raises AdsError.")
        .def("IsServoOn", &A::IsServoOn, ReleaseGil(), "Servo on, from the status snapshot.")
        .def("IsServoAlarm", &A::IsServoAlarm, ReleaseGil(),
             "Servo alarm, from the status snapshot.")
        .def("IsMoving", &A::IsMoving, ReleaseGil(), "Moving, from the status snapshot.")
        .def("IsOriginSignalOn", &A::IsOriginSignalOn, ReleaseGil(),
             "The origin sensor is on (snapshot).")
        .def("IsCwLimitSignalOn", &A::IsCwLimitSignalOn, ReleaseGil(),
             "The clockwise limit switch is on (snapshot).")
        .def("IsCcwLimitSignalOn", &A::IsCcwLimitSignalOn, ReleaseGil(),
             "The counter-clockwise limit switch is on (snapshot).")
        .def("IsCwTorqueLimitOn", &A::IsCwTorqueLimitOn, ReleaseGil(),
             "The clockwise torque limit is reached (snapshot).")
        .def("IsCcwTorqueLimitOn", &A::IsCcwTorqueLimitOn, ReleaseGil(),
             "The counter-clockwise torque limit is reached (snapshot).")
        .def("IsOriginReturnSucceeded", &A::IsOriginReturnSucceeded, ReleaseGil(),
             "The last origin return succeeded (snapshot).")
        .def("IsOriginReturnSucceed", &A::IsOriginReturnSucceed, ReleaseGil(),
             "The same as IsOriginReturnSucceeded.");
}

// The stage binder further down repeats this layout with three axes, so a change to the pattern
// here usually has a counterpart there.
void BindAxis2D(py::module_& module) {
    using G = Axis2D;
    py::class_<G> group(module, "Axis2D",
                        "Two axes (main, sub) moved together as one group; each construction "
                        "takes the next group number.");
    BindMotionEnums<G>(group);
    // Registered before the calls that take or return a Point, because pybind11 writes a call's
    // signature when def runs and shows the Python name only of types it already knows. The Python
    // names x and y are what scripts use as attributes.
    StructBinder<G::Point>(group, "Point", "A position or distance of the group.")
        .Field("x", &G::Point::x)
        .Field("y", &G::Point::y)
        .Finish();
    // MoveAbsolute and MoveRelative are each bound twice, and py::overload_cast picks the C++
    // overload by its parameter list, as the bare member name would be ambiguous. Python calls are
    // told apart by argument count: MoveAbsolute(1.0, 2.0) takes the two-number form,
    // MoveAbsolute(point) the Point form.
    group
        .def(py::init([](unsigned long mainAxis, unsigned long subAxis) {
                 // Has to come before the construction, since making a group uses up a group
                 // number: a refused pair such as (1, 1) raises ValueError and takes none. With
                 // four axes, four groups can be made and the fifth raises RuntimeError.
                 // SetAxisNumber differs in that it answers a bad axis with InvalidParameterError
                 // instead of raising.
                 RequireConstructible(Orvane::Motion::Capabilities::CheckGroup(mainAxis, subAxis));
                 return G(mainAxis, subAxis);
             }),
             py::arg("mainAxis"), py::arg("subAxis"),
             "ValueError for an axis out of range or equal axes, RuntimeError once as many "
             "groups as axes were made. No traffic.")
        .def("SetAxisNumber", &G::SetAxisNumber, py::arg("mainAxis"), py::arg("subAxis"),
             ReleaseGil(), "Stores both axes; InvalidParameterError for one out of range.")
        .def(
            "GetAxisNumber",
            [](G& self) {
                // The C++ call returns a bare pointer with no length. Bound directly, pybind11
                // would convert only the number it points at, so the lambda reads both elements
                // itself; the array must hold at least two, main first.
                const unsigned long* axes = self.GetAxisNumber();
                // Building a tuple creates Python objects, which needs the GIL, so this binding
                // carries no ReleaseGil(). The numbers are copied: a tuple (1, 2) obtained earlier
                // stays (1, 2) after SetAxisNumber(3, 4).
                return py::make_tuple(axes[0], axes[1]);
            },
            "Main and sub axis number.")
        .def("MoveAbsolute", py::overload_cast<double, double>(&G::MoveAbsolute), py::arg("x"),
             py::arg("y"), ReleaseGil(), "Sends the move when the check passes.")
        .def("MoveAbsolute", py::overload_cast<G::Point>(&G::MoveAbsolute), py::arg("target"),
             ReleaseGil())
        .def("MoveRelative", py::overload_cast<double, double>(&G::MoveRelative), py::arg("dx"),
             py::arg("dy"), ReleaseGil(), "Sends the move by the distances when the check passes.")
        .def("MoveRelative", py::overload_cast<G::Point>(&G::MoveRelative), py::arg("distance"),
             ReleaseGil())
        .def("MoveAbosoluteAngle", &G::MoveAbosoluteAngle, py::arg("first"), py::arg("second"),
             ReleaseGil(), "Checks and sends the values unchanged (the spelling is the C++ one).")
        .def("MoveRelativeAngle", &G::MoveRelativeAngle, py::arg("first"), py::arg("second"),
             ReleaseGil(), "Angle move of the group by the two angles; checks the state first.")
        .def("Stop", &G::Stop, ReleaseGil(), "Always sends the stop.")
        .def("SetSpeed", &G::SetSpeed, py::arg("speed"), ReleaseGil(),
             "The group's speed (axis unit/s); refused (nothing sent) unless above 0.")
        .def("SetAccelRate", &G::SetAccelRate, py::arg("accelRate"), ReleaseGil(),
             "The group's acceleration; refused (nothing sent) unless above 0.")
        .def("SetDecelRate", &G::SetDecelRate, py::arg("decelRate"), ReleaseGil(),
             "The group's deceleration; refused (nothing sent) unless above 0.")
        .def("GetErrorCode", &G::GetErrorCode, ReleaseGil(),
             "The group's error code, from the status snapshot.")
        .def("GetStatus", &G::GetStatus, ReleaseGil(),
             "The group's status, from the status snapshot.")
        .def("IsMoving", &G::IsMoving, ReleaseGil(),
             "Either axis moving, from the status snapshot.")
        .def("GetActualPosition", &G::GetActualPosition, ReleaseGil(),
             "Both axes' positions (snapshot) as a Point.")
        .def("GetTargetPosition", &G::GetTargetPosition, ReleaseGil(),
             "The commanded targets read from the controller; raises AdsError.");
}

void BindAxis3D(py::module_& module) {
    using S = Axis3D;
    using P = S::Point3D;
    py::class_<S> stage(module, "Axis3D",
                        "A three-axis stage (X, Y, Z) with an optional sub-stage and rotation "
                        "centre; each construction takes the next stage index.");
    BindMotionEnums<S>(stage);
    // Named Point3D inside Axis3D and unrelated to Axis2D.Point: a two-axis point passed to a
    // stage move matches no overload and raises TypeError.
    StructBinder<P>(stage, "Point3D", "A position or distance of the stage.")
        .Field("x", &P::x)
        .Field("y", &P::y)
        .Field("z", &P::z)
        .Finish();
    // Each stage move has four overloads that differ in argument count: three numbers, one
    // Point3D, three numbers with three motion parameters (six), or a Point3D with them (four). No
    // two counts are equal, so a call cannot land on the wrong form; a new overload should keep
    // that property. The first motion parameter is an unsigned short and the other two are short,
    // so pybind11 accepts 0 to 65535 for the first and -32768 to 32767 for the others, and raises
    // TypeError beyond that.
    stage
        .def(
            py::init([](unsigned long xAxis, unsigned int yAxis, unsigned long zAxis) {
                // Runs ahead of the constructor for the same reason as for groups: each stage
                // takes an index, and a refused set of axes must not use one up. Any two equal
                // axes are enough for a refusal, so (1, 2, 1) raises ValueError just as (1, 1, 2)
                // does.
                RequireConstructible(Orvane::Motion::Capabilities::CheckStage(xAxis, yAxis, zAxis));
                return S(xAxis, yAxis, zAxis);
            }),
            py::arg("xAxis"), py::arg("yAxis"), py::arg("zAxis"),
            "ValueError for an axis out of range or two equal axes, RuntimeError once as "
            "many stages as axes were made. No traffic.")
        .def(
            "GetAxisNumber",
            [](S& self) {
                // Same pointer without a length as in Axis2D, but here three elements are read, so
                // the array must hold X, Y and Z in that order.
                const unsigned long* axes = self.GetAxisNumber();
                // Covers only the stage's own axes; those given to SetSubStageNumber are not part
                // of the tuple.
                return py::make_tuple(axes[0], axes[1], axes[2]);
            },
            "The X, Y, Z axis numbers.")
        .def("SetStageNumber", &S::SetStageNumber, py::arg("xAxis"), py::arg("yAxis"),
             py::arg("zAxis"), ReleaseGil(),
             "The stage's three axes; sends them, kept ones when refused.")
        .def("SetSubStageNumber", &S::SetSubStageNumber, py::arg("xAxis"), py::arg("yAxis"),
             py::arg("zAxis"), ReleaseGil(), "The sub-stage's three axes (0 for none); sends them.")
        .def("SetRotationCenter", &S::SetRotationCenter, py::arg("x"), py::arg("y"), py::arg("z"),
             ReleaseGil(), "The centre the stage rotates about; sends it.")
        .def("SetSpeed", &S::SetSpeed, py::arg("speed"), ReleaseGil(),
             "The stage's speed (axis unit/s); refused (nothing sent) unless above 0.")
        .def("SetAccelRate", &S::SetAccelRate, py::arg("accelRate"), ReleaseGil(),
             "The stage's acceleration; refused (nothing sent) unless above 0.")
        .def("SetDecelRate", &S::SetDecelRate, py::arg("decelRate"), ReleaseGil(),
             "The stage's deceleration; refused (nothing sent) unless above 0.")
        .def("MoveAbsolute", py::overload_cast<double, double, double>(&S::MoveAbsolute),
             py::arg("x"), py::arg("y"), py::arg("z"), ReleaseGil())
        .def("MoveAbsolute", py::overload_cast<P>(&S::MoveAbsolute), py::arg("target"),
             ReleaseGil())
        .def("MoveAbsolute",
             py::overload_cast<double, double, double, unsigned short, short, short>(
                 &S::MoveAbsolute),
             py::arg("x"), py::arg("y"), py::arg("z"), py::arg("motionParam1"),
             py::arg("motionParam2"), py::arg("motionParam3"), ReleaseGil(),
             "With motion parameters: controllers from 1.3.2.")
        .def("MoveAbsolute", py::overload_cast<P, unsigned short, short, short>(&S::MoveAbsolute),
             py::arg("target"), py::arg("motionParam1"), py::arg("motionParam2"),
             py::arg("motionParam3"), ReleaseGil())
        .def("MoveRelative", py::overload_cast<double, double, double>(&S::MoveRelative),
             py::arg("dx"), py::arg("dy"), py::arg("dz"), ReleaseGil(),
             "Moves the stage by the distances; checks the state first.")
        .def("MoveRelative", py::overload_cast<P>(&S::MoveRelative), py::arg("distance"),
             ReleaseGil())
        .def("MoveRelative",
             py::overload_cast<double, double, double, unsigned short, short, short>(
                 &S::MoveRelative),
             py::arg("dx"), py::arg("dy"), py::arg("dz"), py::arg("motionParam1"),
             py::arg("motionParam2"), py::arg("motionParam3"), ReleaseGil())
        .def("MoveRelative", py::overload_cast<P, unsigned short, short, short>(&S::MoveRelative),
             py::arg("distance"), py::arg("motionParam1"), py::arg("motionParam2"),
             py::arg("motionParam3"), ReleaseGil())
        .def("Stop", &S::Stop, ReleaseGil(), "Always sends the stop.")
        .def("GetErrorCode", &S::GetErrorCode, ReleaseGil(),
             "The stage's error code, from the status snapshot.")
        .def("GetStatus", &S::GetStatus, ReleaseGil(),
             "The stage's status, from the status snapshot.")
        .def("IsMoving", &S::IsMoving, ReleaseGil(),
             "Any of the three axes moving, from the status snapshot.")
        .def("GetActualPosition", &S::GetActualPosition, ReleaseGil(),
             "The three axes' positions (snapshot) as a Point3D.")
        .def("GetTargetPosition", &S::GetTargetPosition, ReleaseGil(),
             "The commanded targets read from the controller; raises AdsError.");
}

}  // namespace

// The only function here with external linkage; the binders above are private to this translation
// unit. Until it has run, Python cannot name any of the three classes.
void BindMotion(py::module_& module) {
    // None of the three calls uses what another registers, since each binder nests its
    // enumerations and point type in its own class.
    BindAxisComponents(module);
    BindAxis2D(module);
    BindAxis3D(module);
}

}  // namespace OrvPy
