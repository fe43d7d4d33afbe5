#ifndef ORVMOTION_TESTS_C_TEST_H
#define ORVMOTION_TESTS_C_TEST_H

/* A few checks for the C tests, which are C programs: each failure is printed with its place
 * and counted; the runner's exit status tells whether any failed. */

#include <stdint.h>

#include "orvmotion/orvmotion_c.h"

void c_test_fail(const char* file, int line, const char* what);
void c_test_code(const char* file, int line, const char* call, int32_t actual, int32_t expected);
int c_test_failures(void);

#define CHECK(condition) ((condition) ? (void)0 : c_test_fail(__FILE__, __LINE__, #condition))
#define CHECK_CODE(call, expected) c_test_code(__FILE__, __LINE__, #call, (call), (expected))
#define CHECK_OK(call) CHECK_CODE(call, ORV_OK)

/* Starts the controller (models or none) and connects the link to it; 0 when connected. */
int connect_controller(const char* version, int32_t with_models);

/* Polls `condition(user)` every 5 ms for up to `limit_ms`; its last value. */
int wait_for(int (*condition)(void* user), void* user, int32_t limit_ms);

/* Writes to the controller's command symbols, all of them together. */
size_t command_writes(void);

/* The names of the controller's command symbols. */
#define AXIS_COMMAND "Main.machine.axisCompCommand"
#define GROUP_COMMAND "Main.machine.axis2DCommand"
#define STAGE_COMMAND "Main.machine.mAxisCommand"
#define ALIGNMENT_COMMAND "Main.machine.alignmentCommand"
#define ADJUST_COMMAND "MAIN.machine.mAngleAdjustmentCommandStruct"
#define SCAN_COMMAND "Main.machine.mProfileCommandStruct"
#define ANALOG_COMMAND "MAIN.machine.mAnalogOutputControlCommand"
#define DIGITAL_COMMAND "MAIN.machine.mDOutControlCommand"
#define POWER_METER_COMMAND "MAIN.machine.mPowerMeterControlCommand"

/* Little-endian fields of a record the controller received. */
uint16_t field_u16(const uint8_t* bytes, size_t offset);
double field_f64(const uint8_t* bytes, size_t offset);

#endif
