/* Inputs the C interface refuses, each with its exact code, nothing sent and the process
 * alive; the texts of the codes; the caller buffers. */

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "CTest.h"
#include "SimHost.h"

/* The calls in the tables become functions without parameters, so their blocks and results live at
   file scope. They start as zeros, and fill_blocks has to run before the rows of BAD_INPUTS use
   them. */
static orv_flat_parameter flat;
static orv_flat_parameter flat_nan;
static orv_focus_parameter focus;
static orv_angle_adjust_parameter adjust_wide;
static orv_scan_parameter scan;
static orv_recording_header header;
/* These only give a call somewhere valid to write, so that it is refused for the fault its row is
   about and not for a null pointer. */
static orv_system_identity identity;
static orv_axis_state axis_state;
static orv_group_state group_state;
static orv_stage_state stage_state;
static double number;
static double columns[5];
static int32_t flag;
/* Besides taking results, this carries a value between steps: case_old_controller stores its stage
   number here for the old_motion_parameters row. */
static uint32_t unit;
static uint32_t points;
static char text[8];
static const uint8_t net_id[6] = {127, 0, 0, 1, 1, 1};

/* One refused input: the name is printed on failure, the call runs without arguments, and its
   result must equal the expected code exactly. */
typedef struct bad_input {
    const char* name;
    int32_t (*call)(void);
    int32_t expected;
} bad_input;

/* Against a connected controller of 12 axes, 2 alignment units, 4 power meters, 1 angle
 * adjustment unit, 2 digital and 4 analog channels each way. */
#define BAD_INPUTS(X)                                                                            \
    X(axis_zero, orv_axis_move_absolute(0, 1.0), ORV_E_OUT_OF_RANGE)                             \
    X(axis_above_count, orv_axis_move_absolute(13, 1.0), ORV_E_OUT_OF_RANGE)                     \
    X(axis_target_nan, orv_axis_move_absolute(1, NAN), ORV_E_NOT_FINITE)                         \
    X(axis_distance_infinite, orv_axis_move_relative(1, INFINITY), ORV_E_NOT_FINITE)             \
    X(axis_speed_minus_infinity, orv_axis_set_max_speed(1, -INFINITY), ORV_E_NOT_FINITE)         \
    X(axis_speed_zero, orv_axis_set_max_speed(1, 0.0), ORV_E_INVALID_PARAMETER)                  \
    X(axis_status_null, orv_axis_status(1, NULL), ORV_E_NULL_POINTER)                            \
    X(axis_state_null, orv_axis_get_state(1, NULL), ORV_E_NULL_POINTER)                          \
    X(axis_state_above_count, orv_axis_get_state(13, &axis_state), ORV_E_OUT_OF_RANGE)           \
    X(axis_state_far_above, orv_axis_get_state(70000, &axis_state), ORV_E_OUT_OF_RANGE)          \
    X(axis_wait_negative, orv_axis_wait_stopped(1, -1, NULL, NULL), ORV_E_INVALID_ARGUMENT)      \
    X(axis_wait_zero_axis, orv_axis_wait_stopped(0, 10, NULL, NULL), ORV_E_OUT_OF_RANGE)         \
    X(group_equal_axes, orv_group_create(1, 1, &unit), ORV_E_INVALID_ARGUMENT)                   \
    X(group_axis_zero, orv_group_create(0, 2, &unit), ORV_E_OUT_OF_RANGE)                        \
    X(group_null, orv_group_create(1, 2, NULL), ORV_E_NULL_POINTER)                              \
    X(group_never_made, orv_group_move_absolute(1, 1.0, 1.0), ORV_E_OUT_OF_RANGE)                \
    X(group_state_never_made, orv_group_get_state(1, &group_state), ORV_E_OUT_OF_RANGE)          \
    X(group_state_null, orv_group_get_state(1, NULL), ORV_E_NULL_POINTER)                        \
    X(stage_axis_above, orv_stage_create(1, 2, 13, &unit), ORV_E_OUT_OF_RANGE)                   \
    X(stage_equal_axes, orv_stage_create(1, 2, 1, &unit), ORV_E_INVALID_ARGUMENT)                \
    X(stage_never_made, orv_stage_stop(1), ORV_E_OUT_OF_RANGE)                                   \
    X(stage_state_never_made, orv_stage_get_state(1, &stage_state), ORV_E_OUT_OF_RANGE)          \
    X(alignment_unit_zero, orv_alignment_set_flat(0, &flat, NULL), ORV_E_OUT_OF_RANGE)           \
    X(alignment_unit_three, orv_alignment_set_flat(3, &flat, NULL), ORV_E_OUT_OF_RANGE)          \
    X(alignment_null_block, orv_alignment_set_flat(1, NULL, NULL), ORV_E_NULL_POINTER)           \
    X(alignment_angle_nan, orv_alignment_set_flat(1, &flat_nan, NULL), ORV_E_NOT_FINITE)         \
    X(alignment_unknown_mode, orv_alignment_start(1, 6), ORV_E_INVALID_ARGUMENT)                 \
    X(alignment_wrong_mode, orv_alignment_set_focus(1, ORV_SEARCH_FLAT, &focus, NULL),           \
      ORV_E_INVALID_ARGUMENT)                                                                    \
    X(alignment_channel_three, orv_alignment_power(1, 3, &number), ORV_E_OUT_OF_RANGE)           \
    X(alignment_wavelength_nan, orv_alignment_set_wavelength(1, 1, NAN), ORV_E_NOT_FINITE)       \
    X(adjust_unit_two, orv_adjust_start(2), ORV_E_OUT_OF_RANGE)                                  \
    X(adjust_channel_too_wide, orv_adjust_set(1, &adjust_wide, NULL), ORV_E_INVALID_PARAMETER)   \
    X(scan_null, orv_scan_set(NULL, NULL), ORV_E_NULL_POINTER)                                   \
    X(recording_kind_six, orv_recording_size(ORV_RECORDING_ALIGNMENT, 1, 6, &header),            \
      ORV_E_INVALID_ARGUMENT)                                                                    \
    X(recording_source, orv_recording_size(3, 1, 0, &header), ORV_E_INVALID_ARGUMENT)            \
    X(recording_scan_unit_two, orv_recording_size(ORV_RECORDING_SCAN, 2, 0, &header),            \
      ORV_E_OUT_OF_RANGE)                                                                        \
    X(recording_null_columns,                                                                    \
      orv_recording_fetch(ORV_RECORDING_SCAN, 1, 0, &header, NULL, 1, &points, NULL, NULL),      \
      ORV_E_NULL_POINTER)                                                                        \
    X(recording_null_points,                                                                     \
      orv_recording_fetch(ORV_RECORDING_SCAN, 1, 0, &header, columns, 1, NULL, NULL, NULL),      \
      ORV_E_NULL_POINTER)                                                                        \
    X(port_zero, orv_io_set_port(0, 1), ORV_E_OUT_OF_RANGE)                                      \
    X(port_above_count, orv_io_set_port(3, 1), ORV_E_OUT_OF_RANGE)                               \
    X(io_type_unknown, orv_io_analog(2, 1, &number), ORV_E_INVALID_ARGUMENT)                     \
    X(analog_value_nan, orv_io_set_analog(1, NAN), ORV_E_NOT_FINITE)                             \
    X(analog_output_above, orv_io_set_analog(5, 1.0), ORV_E_OUT_OF_RANGE)                        \
    X(input_port_null, orv_io_port(ORV_IO_INPUT, 1, NULL), ORV_E_NULL_POINTER)                   \
    X(meter_channel_above, orv_power_meter_set_range(5, -30), ORV_E_OUT_OF_RANGE)                \
    X(meter_range_between, orv_power_meter_set_range(1, -25), ORV_E_INVALID_RANGE)               \
    X(meter_range_unknown, orv_power_meter_set_range(1, ORV_RANGE_UNKNOWN), ORV_E_INVALID_RANGE) \
    X(meter_wavelength_infinite, orv_power_meter_set_wavelength(1, INFINITY), ORV_E_NOT_FINITE)  \
    X(version_null_buffer, orv_controller_version(NULL, 8, NULL), ORV_E_NULL_POINTER)            \
    X(version_negative_capacity, orv_controller_version(text, -1, NULL), ORV_E_INVALID_ARGUMENT) \
    X(version_short_buffer, orv_controller_version(text, 3, NULL), ORV_E_BUFFER_TOO_SMALL)       \
    X(explain_null_block, orv_explain_scan(NULL, NULL, text, 8, NULL), ORV_E_NULL_POINTER)       \
    X(explain_zero_buffer, orv_explain_scan(&scan, NULL, NULL, 0, NULL), ORV_E_BUFFER_TOO_SMALL) \
    X(timeouts_zero, orv_set_timeouts(0, 1000), ORV_E_INVALID_ARGUMENT)                          \
    X(route_null_host, orv_add_route(net_id, NULL, 48898), ORV_E_NULL_POINTER)                   \
    X(address_null, orv_set_address(NULL), ORV_E_NULL_POINTER)                                   \
    X(connected_null, orv_is_connected(NULL), ORV_E_NULL_POINTER)                                \
    X(identify_null_host, orv_identify(NULL, 48899, 100, &identity), ORV_E_NULL_POINTER)         \
    X(identify_negative_timeout, orv_identify("127.0.0.1", 48899, -5, &identity),                \
      ORV_E_INVALID_ARGUMENT)                                                                    \
    X(route_null_password,                                                                       \
      orv_add_remote_route("127.0.0.1", 48899, "", net_id, "", "user", NULL, 0, 100, NULL),      \
      ORV_E_NULL_POINTER)

/* Before any address: nothing can connect, so the waits refuse at once. */
#define UNCONNECTED_INPUTS(X)                                                             \
    X(wait_connected, orv_wait_until_connected(10000), ORV_E_NOT_CONNECTED)               \
    X(wait_axis, orv_axis_wait_stopped(1, 10000, NULL, NULL), ORV_E_NOT_CONNECTED)        \
    X(wait_alignment, orv_alignment_wait_done(1, 10000, NULL, NULL), ORV_E_NOT_CONNECTED) \
    X(wait_scan, orv_scan_wait_done(10000, NULL, NULL), ORV_E_NOT_CONNECTED)              \
    X(move_unknown_axis, orv_axis_move_absolute(1, 1.0), ORV_E_NOT_READY)                 \
    X(port_unknown_version, orv_io_set_port(1, 1), ORV_E_NOT_CONNECTED)                   \
    X(meter_unknown_version, orv_power_meter_power(1, &number), ORV_E_NOT_CONNECTED)      \
    X(adjust_unknown_version, orv_adjust_start(1), ORV_E_NOT_CONNECTED)                   \
    X(target_unconnected, orv_axis_target_position(1, &number), ORV_E_NOT_CONNECTED)      \
    X(connected_flag, (orv_is_connected(&flag) == ORV_OK && flag == 0) ? 1 : 0, 1)

/* Against a controller of version 1.2.9: what its version lacks refuses, sending nothing (the
 * C++ classes would print the version and raise). */
#define OLD_CONTROLLER_INPUTS(X)                                                              \
    X(old_port, orv_io_set_port(1, 1), ORV_E_UNSUPPORTED_VERSION)                             \
    X(old_meter, orv_power_meter_set_range(1, -30), ORV_E_UNSUPPORTED_VERSION)                \
    X(old_adjust_units_none, orv_adjust_start(1), ORV_E_OUT_OF_RANGE)                         \
    X(old_loop_back, orv_alignment_start(1, ORV_SEARCH_LOOP_BACK), ORV_E_UNSUPPORTED_VERSION) \
    X(old_motion_parameters, orv_stage_move_absolute_with(unit, 1.0, 1.0, 1.0, 1, 2, 3),      \
      ORV_E_UNSUPPORTED_VERSION)

/* Each table is expanded twice, first into functions and then into rows, so a new case needs only
   one new line. The row axis_zero becomes a function axis_zero that returns
   orv_axis_move_absolute(0, 1.0). Because the call sits in a function body, its arguments are read
   when the row runs, not when the table is built. The names share this file's scope, so they must
   be unique across all three tables. */
#define DEFINE_CALL(name, call, code) \
    static int32_t name(void) {       \
        return call;                  \
    }
/* The name is used both as text and as the function, giving {"axis_zero", axis_zero,
   ORV_E_OUT_OF_RANGE}. The comma after the last row is allowed in an initializer. */
#define TABLE_ROW(name, call, code) {#name, name, code},

/* The functions must be defined before the arrays that point to them. No semicolon follows, since
   each expansion ends with the closing brace of a function. */
BAD_INPUTS(DEFINE_CALL)
UNCONNECTED_INPUTS(DEFINE_CALL)
OLD_CONTROLLER_INPUTS(DEFINE_CALL)

static const bad_input bad_inputs[] = {BAD_INPUTS(TABLE_ROW)};
static const bad_input unconnected_inputs[] = {UNCONNECTED_INPUTS(TABLE_ROW)};
static const bad_input old_controller_inputs[] = {OLD_CONTROLLER_INPUTS(TABLE_ROW)};

/* Runs the rows in order and checks two things for each: the exact code, and that no command was
   written. The caller sets up the connection and the blocks, because the expected codes depend on
   that state. */
static void run_rows(const bad_input* rows, size_t count) {
    size_t i;
    for (i = 0; i < count; ++i) {
        /* Counting anew for each row keeps writes from the set-up or an earlier row out of the
           comparison. */
        const size_t before = command_writes();
        const int32_t result = rows[i].call();
        if (result != rows[i].expected) {
            char what[160];
            /* The message is cut to the buffer if it is too long, and snprintf still terminates
               it. The casts match %d, as int32_t need not be int. */
            snprintf(what, sizeof what, "%s gave %d (%s), expected %d", rows[i].name, (int)result,
                     orv_error_text(result), (int)rows[i].expected);
            c_test_fail(__FILE__, __LINE__, what);
        }
        /* A row can give the right code and still fail here. The message is then the bare name,
           which tells it apart from a wrong code. */
        if (command_writes() != before) c_test_fail(__FILE__, __LINE__, rows[i].name);
    }
}

/* The defaults come first because they would overwrite the fields set by hand. Each faulty block
   then differs from a usable one in a single field, so its row can be refused only for that. */
static void fill_blocks(void) {
    orv_flat_parameter_defaults(&flat);
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    /* The copy is taken after the axes are set, so flat_nan has the same valid axes as flat and
       only its angle is wrong. */
    flat_nan = flat;
    flat_nan.angleX = NAN;
    orv_angle_adjust_parameter_defaults(&adjust_wide);
    /* Cut to 16 bits, 70000 would become 4464, so the width has to be checked before the value is
       narrowed. */
    adjust_wide.analogChannel = 70000; /* the controller's member has 16 bits */
    orv_scan_parameter_defaults(&scan);
    orv_focus_parameter_defaults(&focus);
}

void case_bad_inputs(void) {
    fill_blocks();
    /* The limits in the table are those of the connected controller, such as axis 13 being the
       first above 12. Without a connection many rows would give a not-connected or not-ready code
       instead. */
    CHECK(connect_controller(NULL, 0) == 0);
    /* The division gives the number of rows, so the count follows the table by itself. */
    run_rows(bad_inputs, sizeof bad_inputs / sizeof bad_inputs[0]);
}

void case_unconnected(void) {
    /* The virtual controller runs, but this case gives the library no address for it. Any request
       that still arrived would therefore be counted. */
    CHECK(sim_start(NULL, 0) == 0);
    /* The row connected_flag returns 1 instead of a result code: 1 means that orv_is_connected
       gave ORV_OK and that the flag was 0. */
    run_rows(unconnected_inputs, sizeof unconnected_inputs / sizeof unconnected_inputs[0]);
    /* This is stricter than the check in run_rows, which counts only command writes: here not a
       single request may have arrived. */
    CHECK(sim_request_count() == 0);
}

void case_old_controller(void) {
    CHECK(connect_controller("1.2.9", 0) == 0);
    /* The stage has to exist before the rows run. Without it, old_motion_parameters could be
       refused for its unit number, and the version would go untested. */
    CHECK_OK(orv_stage_create(1, 2, 3, &unit));
    run_rows(old_controller_inputs, sizeof old_controller_inputs / sizeof old_controller_inputs[0]);
}

/* Groups and stages take numbers until as many exist as the controller has axes. */
void case_no_more_units(void) {
    uint32_t made = 0;
    uint32_t i;
    CHECK(connect_controller(NULL, 0) == 0);
    /* 12 is the axis count of this controller. The same axes are used each time, so it is the
       number of units that runs out, not the axes. */
    for (i = 1; i <= 12; ++i) {
        CHECK_OK(orv_group_create(1, 2, &made));
        /* Groups and stages are numbered apart, each from 1, so both give i in the same pass. */
        CHECK(made == i);
        CHECK_OK(orv_stage_create(1, 2, 3, &made));
        CHECK(made == i);
    }
    /* The thirteenth of each kind is refused. With valid, distinct axes, the count is the only
       reason left. */
    CHECK_CODE(orv_group_create(1, 2, &made), ORV_E_NO_MORE_UNITS);
    CHECK_CODE(orv_stage_create(1, 2, 3, &made), ORV_E_NO_MORE_UNITS);
    /* A refused creation leaves the caller's number alone, so it still holds the 12 of the last
       stage. */
    CHECK(made == 12);
    /* Creating groups and stages is bookkeeping in the library; none of the 24 creations wrote a
       command. */
    CHECK(command_writes() == 0);
}

void case_error_texts(void) {
    /* Each code stands beside its own name as text, so a text filed under the wrong code is found. */
    static const struct {
        int32_t code;
        const char* name;
    } codes[] = {
        {ORV_OK, "ORV_OK"},
        {ORV_E_NULL_POINTER, "ORV_E_NULL_POINTER"},
        {ORV_E_BUFFER_TOO_SMALL, "ORV_E_BUFFER_TOO_SMALL"},
        {ORV_E_NOT_FINITE, "ORV_E_NOT_FINITE"},
        {ORV_E_OUT_OF_RANGE, "ORV_E_OUT_OF_RANGE"},
        {ORV_E_INVALID_ARGUMENT, "ORV_E_INVALID_ARGUMENT"},
        {ORV_E_NO_MORE_UNITS, "ORV_E_NO_MORE_UNITS"},
        {ORV_E_NOT_CONNECTED, "ORV_E_NOT_CONNECTED"},
        {ORV_E_UNSUPPORTED_VERSION, "ORV_E_UNSUPPORTED_VERSION"},
        {ORV_E_TIMEOUT, "ORV_E_TIMEOUT"},
        {ORV_E_LINK_LOST, "ORV_E_LINK_LOST"},
        {ORV_E_WAIT_FAILED, "ORV_E_WAIT_FAILED"},
        {ORV_E_CANCELLED, "ORV_E_CANCELLED"},
        {ORV_E_NO_MEMORY, "ORV_E_NO_MEMORY"},
        {ORV_E_TOO_LONG, "ORV_E_TOO_LONG"},
        {ORV_E_INTERNAL, "ORV_E_INTERNAL"},
        {ORV_E_ALARM, "ORV_E_ALARM"},
        {ORV_E_NOT_READY, "ORV_E_NOT_READY"},
        {ORV_E_BUSY, "ORV_E_BUSY"},
        {ORV_E_SENSOR, "ORV_E_SENSOR"},
        {ORV_E_LIMIT, "ORV_E_LIMIT"},
        {ORV_E_INVALID_PARAMETER, "ORV_E_INVALID_PARAMETER"},
        {ORV_E_TORQUE_LIMIT, "ORV_E_TORQUE_LIMIT"},
        {ORV_E_AXIS, "ORV_E_AXIS"},
        {ORV_E_INVALID_CHANNEL, "ORV_E_INVALID_CHANNEL"},
        {ORV_E_INVALID_RANGE, "ORV_E_INVALID_RANGE"},
    };
    size_t i;
    for (i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
        const char* described = orv_error_text(codes[i].code);
        const size_t length = strlen(codes[i].name);
        /* Each text must start with the name of its code and a colon. If the first part matches,
           the text has at least that many characters, so described[length] is at worst its
           terminating zero. */
        if (strncmp(described, codes[i].name, length) != 0 || described[length] != ':') {
            c_test_fail(__FILE__, __LINE__, codes[i].name);
        }
    }
    /* A number that is neither a library code nor an ADS error still gets a text, so callers can
       print the result without checking it first. */
    CHECK(strcmp(orv_error_text(-99), "unknown result code") == 0);
    /* An ADS error shows its number in hexadecimal in the text. */
    CHECK(strstr(orv_error_text(0x710), "0x710") != NULL);
    /* This compares pointers, not texts: asking again for the same code must give the same
       storage, not a newly built string. */
    CHECK(orv_error_text(0x710) == orv_error_text(0x710));
    /* A large positive number without an entry is answered as an unknown ADS error, while -99
       above counts as an unknown result code. */
    CHECK(strcmp(orv_error_text(0x7FFF1234), "unknown ADS error") == 0);
}

void case_versions_and_buffers(void) {
    char version[32];
    /* The array is filled with x and has no terminator, so a zero in small[0] can only have been
       written by the call. */
    char small[3] = {'x', 'x', 'x'};
    int32_t needed = 0;
    /* The sizes include the terminating zero: a version of five characters needs 6. */
    const int32_t expected = (int32_t)strlen(ORVMOTION_EXPECTED_VERSION) + 1;
    CHECK(orv_abi_version() == ORV_ABI_VERSION);
    /* No buffer with a capacity of 0 is the way to ask for the size: the code is the one for a
       short buffer, not for a null pointer, and needed is still set. */
    CHECK_CODE(orv_library_version(NULL, 0, &needed), ORV_E_BUFFER_TOO_SMALL);
    CHECK(needed == expected);
    CHECK_CODE(orv_library_version(small, sizeof small, &needed), ORV_E_BUFFER_TOO_SMALL);
    /* A buffer that is too short gets an empty string and not the first characters, so a cut
       version cannot be taken for a whole one. */
    CHECK(small[0] == '\0' && needed == expected);
    /* One byte less than needed is refused and the exact size on the next line is enough, which
       fixes the limit from both sides. This call also shows that the size may be left out with
       NULL. */
    CHECK_CODE(orv_library_version(version, expected - 1, NULL), ORV_E_BUFFER_TOO_SMALL);
    CHECK_OK(orv_library_version(version, expected, &needed));
    CHECK(strcmp(version, ORVMOTION_EXPECTED_VERSION) == 0);
}
