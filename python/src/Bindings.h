#pragma once

// One registration function per group of classes; Module.cpp calls them in order.

#include <pybind11/pybind11.h>

namespace OrvPy {

namespace py = pybind11;

void BindSystem(py::module_& module);         // System, Ads routes, Diagnostics
void BindMotion(py::module_& module);         // AxisComponents, Axis2D, Axis3D
void BindAlignment(py::module_& module);      // Alignment and its parameter structures
void BindAdjustment(py::module_& module);     // AngleAdjustment, Profile
void BindIoClasses(py::module_& module);      // IO, PowerMeter
void BindWaits(py::module_& module);          // the waits, ParameterRules
void BindDiscovery(py::module_& module);      // Ads.Identify, Discover, AddRemoteRoute
void BindSimulator(py::module_& module);      // orvmotion.sim
void BindMessages(py::module_& module);       // the library's messages for logging
void BindNotifications(py::module_& module);  // Subscription (device notifications)
void BindSecure(py::module_& module);         // Ads.AddSecureRoute and its structures
void BindRecords(py::module_& module);        // RunLog for orvmotion.runs, where it is built
void BindStatusPush(py::module_& module);     // EnableStatusPush, GetStatusPushState

}  // namespace OrvPy
