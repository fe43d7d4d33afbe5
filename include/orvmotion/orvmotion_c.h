#ifndef ORVMOTION_C_H
#define ORVMOTION_C_H

/* The plain C interface of orvmotion, for C programs and for every environment that loads a C
 * library: LabVIEW, MATLAB, .NET (P/Invoke), Python (ctypes), any C++ compiler.
 *
 * Conventions:
 * - Every function returns an int32_t result: ORV_OK (0), one of the ORV_E_ codes below
 *   (negative) or an ADS result code (positive, e.g. 0x710 symbol not found); orv_error_text
 *   names each. Exceptions to this rule: orv_abi_version and orv_error_text.
 * - No function throws or ends the process. A unit, axis, channel or port number outside what
 *   the connected controller has, a null pointer, a buffer too small or a value that is not
 *   finite gives its code and sends nothing.
 * - Results go to out-parameters, written only when the call succeeds.
 * - Texts go into a buffer of the caller: `capacity` bytes, the terminating NUL included.
 *   `needed` (may be NULL) receives the bytes the whole text needs, its NUL included. A buffer
 *   too small gives ORV_E_BUFFER_TOO_SMALL and holds "" (capacity 0 with a NULL buffer asks
 *   for the size only).
 * - Callbacks get the caller's `user` pointer back and run on the thread that made the call,
 *   before the call returns. A callback that returns non-zero cancels the call
 *   (ORV_E_CANCELLED).
 * - Threads: any thread may call any function; the library serialises the traffic. A check
 *   and the command after it are not atomic together, so commands to one unit from several
 *   threads must be serialised by the caller.
 * - Structures use fixed-width members at their natural alignment (no packing pragmas); the
 *   library is built for 64-bit targets.
 */

#include <stdint.h>

#if defined(_WIN32)
#if defined(ORVMOTION_C_BUILDING)
#define ORV_API __declspec(dllexport)
#else
#define ORV_API __declspec(dllimport)
#endif
#define ORV_CALL __cdecl
#else
#if defined(ORVMOTION_C_BUILDING)
#define ORV_API __attribute__((visibility("default")))
#else
#define ORV_API
#endif
#define ORV_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The ABI version this header describes; orv_abi_version gives the library's. Changes
 * whenever a structure, a constant or a signature changes incompatibly. */
#define ORV_ABI_VERSION 1

/* ---- Results ---------------------------------------------------------------------------- */

#define ORV_OK 0
/* Arguments, refused before anything is sent. */
#define ORV_E_NULL_POINTER (-1)     /* a required pointer is NULL */
#define ORV_E_BUFFER_TOO_SMALL (-2) /* the buffer cannot hold the result; see `needed` */
#define ORV_E_NOT_FINITE (-3)       /* a value is NaN or infinite */
#define ORV_E_OUT_OF_RANGE (-4)     /* a unit, axis, channel or port the controller lacks */
#define ORV_E_INVALID_ARGUMENT (-5) /* equal axes, an unknown constant, a negative size */
#define ORV_E_NO_MORE_UNITS (-6)    /* as many groups or stages exist as the controller has axes */
/* The link. */
#define ORV_E_NOT_CONNECTED (-7)       /* no address set, or no connection yet */
#define ORV_E_UNSUPPORTED_VERSION (-8) /* the connected controller's version lacks the call */
#define ORV_E_TIMEOUT (-9)             /* a wait ended with its timeout */
#define ORV_E_LINK_LOST (-10)          /* the link was lost during a wait */
#define ORV_E_WAIT_FAILED (-11)        /* a wait ended in an error state; the queries tell which */
#define ORV_E_CANCELLED (-12)          /* a callback asked to stop */
#define ORV_E_NO_MEMORY (-13)          /* the library could not allocate */
#define ORV_E_TOO_LONG (-14)           /* a recording longer than the library accepts */
#define ORV_E_INTERNAL (-15)           /* an unexpected failure inside the library */
/* The controller's refusals of a command (nothing sent, except where a stop always sends). */
#define ORV_E_ALARM (-101)             /* servo alarm */
#define ORV_E_NOT_READY (-102)         /* servo off; for servo on, emergency stop asserted */
#define ORV_E_BUSY (-103)              /* the axis is moving, or the unit is running */
#define ORV_E_SENSOR (-104)            /* origin, CW and CCW signals all on at once */
#define ORV_E_LIMIT (-105)             /* a limit signal blocks the move */
#define ORV_E_INVALID_PARAMETER (-107) /* a value outside its range, or a parameter rule broken */
#define ORV_E_TORQUE_LIMIT (-108)      /* a torque limit is on */
#define ORV_E_AXIS (-201)              /* an axis of the unit has a servo alarm or its servo off */
#define ORV_E_INVALID_CHANNEL (-301)   /* a power-meter channel the controller lacks */
#define ORV_E_INVALID_RANGE (-302)     /* a power-meter range that cannot be set */

/* The name and meaning of a result: "ORV_E_BUSY: the axis is moving or the unit is running",
 * or for an ADS code "SymbolNotFound (0x710): symbol not found". Static text; never NULL. */
ORV_API const char* ORV_CALL orv_error_text(int32_t code);

/* ---- Versions --------------------------------------------------------------------------- */

/* The library's ABI version; equal to ORV_ABI_VERSION for a program built with its header. */
ORV_API int32_t ORV_CALL orv_abi_version(void);
/* The library's version, "MAJOR.MINOR.PATCH". */
ORV_API int32_t ORV_CALL orv_library_version(char* text, int32_t capacity, int32_t* needed);

/* ---- Link and controller ---------------------------------------------------------------- */

/* Sends requests for the 6-byte `net_id` to host:tcp_port (48898 is the standard port). */
ORV_API int32_t ORV_CALL orv_add_route(const uint8_t* net_id, const char* host, uint16_t tcp_port);
/* Forgets the route for `net_id`. */
ORV_API int32_t ORV_CALL orv_remove_route(const uint8_t* net_id);
/* The source Net ID of this process (default: the local IPv4 address followed by .1.1). */
ORV_API int32_t ORV_CALL orv_set_local_net_id(const uint8_t* net_id);
/* Request and connect timeouts in milliseconds, each above 0 (defaults 5000 and 1000). */
ORV_API int32_t ORV_CALL orv_set_timeouts(int32_t request_ms, int32_t connect_ms);
/* Where the link appends its system-error lines; "" writes none. */
ORV_API int32_t ORV_CALL orv_set_error_log_path(const char* path);
/* The controller's 6-byte Net ID; connects in the background and returns at once. */
ORV_API int32_t ORV_CALL orv_set_address(const uint8_t* net_id);
/* ORV_OK once queries answer from the connected controller, ORV_E_TIMEOUT after `timeout_ms`,
 * ORV_E_NOT_CONNECTED at once when no address was set. */
ORV_API int32_t ORV_CALL orv_wait_until_connected(int32_t timeout_ms);
/* 1 when connected, else 0. No traffic. */
ORV_API int32_t ORV_CALL orv_is_connected(int32_t* connected);

#define ORV_SYSTEM_NO_ERROR 0
#define ORV_SYSTEM_CONNECTION_LOST 1
#define ORV_SYSTEM_VERSION_CHECK 2
/* The system error present: one of ORV_SYSTEM_. No traffic. */
ORV_API int32_t ORV_CALL orv_system_error(int32_t* system_error);
/* 1 while the emergency stop is asserted, else 0. */
ORV_API int32_t ORV_CALL orv_is_emergency(int32_t* emergency);
/* The result of the link's latest ADS exchange (0 after a success). No traffic. */
ORV_API int32_t ORV_CALL orv_last_ads_error(int32_t* ads_code);
/* The controller's version text ("" before the first connection). */
ORV_API int32_t ORV_CALL orv_controller_version(char* text, int32_t capacity, int32_t* needed);

/* Numbers of units, channels and ports of each kind. */
typedef struct orv_counts {
    uint32_t axes;
    uint32_t alignment_units;
    uint32_t power_meter_channels;
    uint32_t profile_units;
    uint32_t angle_adjustment_units;
    uint32_t digital_inputs;
    uint32_t digital_outputs;
    uint32_t analog_inputs;
    uint32_t analog_outputs;
} orv_counts;

/* What the controller reported at the last connection (all 0 before it) and the highest
 * numbers the calls accept now (the defaults before the first connection). Either may be
 * NULL. No traffic. */
ORV_API int32_t ORV_CALL orv_controller_counts(orv_counts* reported, orv_counts* accepted);

/* ---- Waits ------------------------------------------------------------------------------ */

/* Called at every poll of a wait (every 10 ms) with the milliseconds waited so far; return 0
 * to go on waiting, anything else to stop (the wait gives ORV_E_CANCELLED). */
typedef int32_t(ORV_CALL* orv_wait_progress)(int32_t waited_ms, void* user);

/* Every wait gives ORV_OK when the axes stand without error or the run completed,
 * ORV_E_WAIT_FAILED when it ended otherwise, ORV_E_TIMEOUT, ORV_E_LINK_LOST, or
 * ORV_E_NOT_CONNECTED at once when the link is not connected. `progress` may be NULL. */

/* ---- Axes (numbered 1 to the axis count) ------------------------------------------------ */

#define ORV_STATUS_ALARM 0
#define ORV_STATUS_SERVO_OFF 1
#define ORV_STATUS_STOPPED 2
#define ORV_STATUS_STOPPED_MARKED 3
#define ORV_STATUS_MOVING 4
#define ORV_STATUS_SENSOR_FAULT 5
#define ORV_STATUS_CW_LIMIT 6
#define ORV_STATUS_CCW_LIMIT 7
#define ORV_STATUS_CW_TORQUE_LIMIT 8
#define ORV_STATUS_CCW_TORQUE_LIMIT 9

/* Bits of orv_axis_flags. */
#define ORV_AXIS_SERVO_ON 0x001u
#define ORV_AXIS_SERVO_ALARM 0x002u
#define ORV_AXIS_MOVING 0x004u
#define ORV_AXIS_ORIGIN_SIGNAL 0x008u
#define ORV_AXIS_CW_LIMIT_SIGNAL 0x010u
#define ORV_AXIS_CCW_LIMIT_SIGNAL 0x020u
#define ORV_AXIS_CW_TORQUE_LIMIT 0x040u
#define ORV_AXIS_CCW_TORQUE_LIMIT 0x080u
#define ORV_AXIS_ORIGIN_RETURNED 0x100u

/* Moves are checked against the axis state first; a refusal sends nothing. */
ORV_API int32_t ORV_CALL orv_axis_move_absolute(uint32_t axis, double target);
ORV_API int32_t ORV_CALL orv_axis_move_relative(uint32_t axis, double distance);
ORV_API int32_t ORV_CALL orv_axis_return_origin(uint32_t axis);
/* Always sends; the result tells the state found. */
ORV_API int32_t ORV_CALL orv_axis_stop(uint32_t axis);
ORV_API int32_t ORV_CALL orv_axis_servo_on(uint32_t axis);
ORV_API int32_t ORV_CALL orv_axis_servo_off(uint32_t axis);
ORV_API int32_t ORV_CALL orv_axis_reset_error(uint32_t axis);
ORV_API int32_t ORV_CALL orv_axis_set_sine_motion(uint32_t axis, int32_t on);
/* Settings above 0 (torque limits 0 to 6553.5); others give ORV_E_INVALID_PARAMETER. */
ORV_API int32_t ORV_CALL orv_axis_set_max_speed(uint32_t axis, double value);
ORV_API int32_t ORV_CALL orv_axis_set_accel_time(uint32_t axis, double value);
ORV_API int32_t ORV_CALL orv_axis_set_decel_time(uint32_t axis, double value);
ORV_API int32_t ORV_CALL orv_axis_set_fulcrum_span(uint32_t axis, double value);
ORV_API int32_t ORV_CALL orv_axis_set_encoder_step_length(uint32_t axis, double value);
ORV_API int32_t ORV_CALL orv_axis_set_cw_torque_limit(uint32_t axis, double value);
ORV_API int32_t ORV_CALL orv_axis_set_ccw_torque_limit(uint32_t axis, double value);
/* Queries from the status snapshot (no traffic of their own but its refresh). */
ORV_API int32_t ORV_CALL orv_axis_status(uint32_t axis, int32_t* status);
/* The axis's error as a result code: ORV_OK, ORV_E_ALARM, ORV_E_SENSOR, ... */
ORV_API int32_t ORV_CALL orv_axis_error(uint32_t axis, int32_t* error);
/* ORV_AXIS_ bits. */
ORV_API int32_t ORV_CALL orv_axis_flags(uint32_t axis, uint32_t* flags);
ORV_API int32_t ORV_CALL orv_axis_actual_position(uint32_t axis, double* position);

/* What orv_axis_status, orv_axis_error, orv_axis_flags and orv_axis_actual_position give,
 * all from one snapshot. */
typedef struct orv_axis_state {
    int32_t status;         /* ORV_STATUS_ */
    int32_t error;          /* a result code, as orv_axis_error */
    uint32_t flags;         /* ORV_AXIS_ bits */
    uint32_t reserved;      /* 0 */
    double actual_position; /* as orv_axis_actual_position */
} orv_axis_state;

/* The four queries above in one call, consistent with each other; for callers that read them
 * together, and for runtimes whose every call into the library is costly. */
ORV_API int32_t ORV_CALL orv_axis_get_state(uint32_t axis, orv_axis_state* state);
/* Read from the controller; an ADS failure gives its code. */
ORV_API int32_t ORV_CALL orv_axis_target_position(uint32_t axis, double* position);
ORV_API int32_t ORV_CALL orv_axis_wait_stopped(uint32_t axis, int32_t timeout_ms,
                                               orv_wait_progress progress, void* user);

/* ---- Groups: two axes moved together, numbered 1, 2, ... in the order made -------------- */

/* Makes a group of two distinct axes and gives its number. ORV_E_NO_MORE_UNITS once as many
 * groups exist as the controller has axes. Groups live as long as the process. */
ORV_API int32_t ORV_CALL orv_group_create(uint32_t main_axis, uint32_t sub_axis, uint32_t* group);
ORV_API int32_t ORV_CALL orv_group_set_axes(uint32_t group, uint32_t main_axis, uint32_t sub_axis);
ORV_API int32_t ORV_CALL orv_group_axes(uint32_t group, uint32_t* main_axis, uint32_t* sub_axis);
ORV_API int32_t ORV_CALL orv_group_move_absolute(uint32_t group, double x, double y);
ORV_API int32_t ORV_CALL orv_group_move_relative(uint32_t group, double dx, double dy);
ORV_API int32_t ORV_CALL orv_group_move_absolute_angle(uint32_t group, double first, double second);
ORV_API int32_t ORV_CALL orv_group_move_relative_angle(uint32_t group, double first, double second);
ORV_API int32_t ORV_CALL orv_group_stop(uint32_t group);
ORV_API int32_t ORV_CALL orv_group_set_speed(uint32_t group, double value);
ORV_API int32_t ORV_CALL orv_group_set_accel_rate(uint32_t group, double value);
ORV_API int32_t ORV_CALL orv_group_set_decel_rate(uint32_t group, double value);
ORV_API int32_t ORV_CALL orv_group_status(uint32_t group, int32_t* status);
ORV_API int32_t ORV_CALL orv_group_error(uint32_t group, int32_t* error);
ORV_API int32_t ORV_CALL orv_group_is_moving(uint32_t group, int32_t* moving);
ORV_API int32_t ORV_CALL orv_group_actual_position(uint32_t group, double* x, double* y);
ORV_API int32_t ORV_CALL orv_group_target_position(uint32_t group, double* x, double* y);

/* What orv_group_status, orv_group_error, orv_group_is_moving and orv_group_actual_position
 * give, all from one snapshot. */
typedef struct orv_group_state {
    int32_t status;            /* ORV_STATUS_ */
    int32_t error;             /* a result code, as orv_group_error */
    int32_t moving;            /* 0 or 1 */
    uint32_t reserved;         /* 0 */
    double actual_position[2]; /* main axis, sub axis */
} orv_group_state;

/* The four queries above in one call, consistent with each other. */
ORV_API int32_t ORV_CALL orv_group_get_state(uint32_t group, orv_group_state* state);
ORV_API int32_t ORV_CALL orv_group_wait_stopped(uint32_t group, int32_t timeout_ms,
                                                orv_wait_progress progress, void* user);

/* ---- Stages: three axes (X, Y, Z) moved as one, numbered 1, 2, ... in the order made ---- */

/* Positions and axis triples are arrays of three: X, Y, Z. */
ORV_API int32_t ORV_CALL orv_stage_create(uint32_t x_axis, uint32_t y_axis, uint32_t z_axis,
                                          uint32_t* stage);
/* Sends the axes in force (the old ones after a refusal) and gives the check's result. */
ORV_API int32_t ORV_CALL orv_stage_set_axes(uint32_t stage, uint32_t x_axis, uint32_t y_axis,
                                            uint32_t z_axis);
/* As orv_stage_set_axes for the sub-stage; 0 is allowed for each. */
ORV_API int32_t ORV_CALL orv_stage_set_sub_axes(uint32_t stage, uint32_t x_axis, uint32_t y_axis,
                                                uint32_t z_axis);
ORV_API int32_t ORV_CALL orv_stage_axes(uint32_t stage, uint32_t* axes);
ORV_API int32_t ORV_CALL orv_stage_set_rotation_center(uint32_t stage, double x, double y,
                                                       double z);
ORV_API int32_t ORV_CALL orv_stage_set_speed(uint32_t stage, double value);
ORV_API int32_t ORV_CALL orv_stage_set_accel_rate(uint32_t stage, double value);
ORV_API int32_t ORV_CALL orv_stage_set_decel_rate(uint32_t stage, double value);
ORV_API int32_t ORV_CALL orv_stage_move_absolute(uint32_t stage, double x, double y, double z);
ORV_API int32_t ORV_CALL orv_stage_move_relative(uint32_t stage, double dx, double dy, double dz);
/* With the motion parameters in the command; controllers from 1.3.2. */
ORV_API int32_t ORV_CALL orv_stage_move_absolute_with(uint32_t stage, double x, double y, double z,
                                                      uint16_t motion_param1, int16_t motion_param2,
                                                      int16_t motion_param3);
ORV_API int32_t ORV_CALL orv_stage_move_relative_with(uint32_t stage, double dx, double dy,
                                                      double dz, uint16_t motion_param1,
                                                      int16_t motion_param2, int16_t motion_param3);
ORV_API int32_t ORV_CALL orv_stage_stop(uint32_t stage);
ORV_API int32_t ORV_CALL orv_stage_status(uint32_t stage, int32_t* status);
ORV_API int32_t ORV_CALL orv_stage_error(uint32_t stage, int32_t* error);
ORV_API int32_t ORV_CALL orv_stage_is_moving(uint32_t stage, int32_t* moving);
ORV_API int32_t ORV_CALL orv_stage_actual_position(uint32_t stage, double* position);
ORV_API int32_t ORV_CALL orv_stage_target_position(uint32_t stage, double* position);

/* What orv_stage_status, orv_stage_error, orv_stage_is_moving and orv_stage_actual_position
 * give, all from one snapshot. */
typedef struct orv_stage_state {
    int32_t status;            /* ORV_STATUS_ */
    int32_t error;             /* a result code, as orv_stage_error */
    int32_t moving;            /* 0 or 1 */
    uint32_t reserved;         /* 0 */
    double actual_position[3]; /* X, Y, Z */
} orv_stage_state;

/* The four queries above in one call, consistent with each other. */
ORV_API int32_t ORV_CALL orv_stage_get_state(uint32_t stage, orv_stage_state* state);
ORV_API int32_t ORV_CALL orv_stage_wait_stopped(uint32_t stage, int32_t timeout_ms,
                                                orv_wait_progress progress, void* user);

/* ---- Alignment (units 1 and 2) ---------------------------------------------------------- */

/* Flags are 0 or 1 as int32_t. The comments give each member's rule; the _defaults
 * functions fill the library's defaults. */

typedef struct orv_rotation_center {
    uint32_t stageAxisID1;
    uint32_t stageAxisID2;
    uint32_t stageAxisID3;
    uint32_t subStageAxisID1; /* 0 = none */
    uint32_t subStageAxisID2; /* 0 = none */
    uint32_t subStageAxisID3; /* 0 = none */
    double centerX;
    double centerY;
    double centerZ;
} orv_rotation_center;

typedef struct orv_single_parameter {
    uint32_t subMode;
    uint32_t axisID;
    uint32_t auxiliaryAxisID;
    uint32_t powerMeterChannel;
    uint32_t analogChannel;
    int32_t optionFlagA;
    int32_t optionFlagB;
    int32_t powerMeterRange;
    double angle;
    double channelParamA;
    double channelParamB;
    double axisParamA;
    double axisParamC;
    double axisParamD;
    double axisParamF;
    double axisParamG;
    uint32_t axisParamE;
    uint32_t searchParamJ;
    uint32_t searchParamK;
    uint32_t reserved;
} orv_single_parameter;

typedef struct orv_flat_parameter {
    uint32_t xAxisID;
    uint32_t yAxisID;
    uint32_t auxiliaryAxisID;
    uint32_t powerMeterChannel;
    uint32_t analogChannel;
    int32_t optionFlagA;
    int32_t optionFlagB;
    int32_t powerMeterRange;
    double angleX;
    double angleY;
    double channelParamA;
    double channelParamB;
    double axisParamAX;
    double axisParamAY;
    double axisParamBX;
    double axisParamBY;
    double searchParamI;
    double axisParamCX;
    double axisParamCY;
    double axisParamDX;
    double axisParamDY;
    double axisParamFX;
    double axisParamFY;
    double axisParamGX;
    double axisParamGY;
    uint32_t axisParamEX;
    uint32_t axisParamEY;
    uint32_t searchParamJ;
    uint32_t searchParamK;
} orv_flat_parameter;

/* The focus search; the loop-back search uses the same structure and ignores subMode. */
typedef struct orv_focus_parameter {
    uint32_t subMode;
    uint32_t xAxisID;
    uint32_t yAxisID;
    uint32_t zAxisID;
    uint32_t auxiliaryAxisID;
    uint32_t powerMeterChannel;
    uint32_t analogChannel;
    int32_t optionFlagA;
    int32_t optionFlagB;
    int32_t powerMeterRange;
    double angleX;
    double angleY;
    double channelParamA;
    double channelParamB;
    double searchParamH;
    double axisParamAX;
    double axisParamAY;
    double axisParamAZ;
    double axisParamBX;
    double axisParamBY;
    double axisParamBZ;
    double searchParamI;
    double axisParamCX;
    double axisParamCY;
    double axisParamCZ;
    double axisParamDX;
    double axisParamDY;
    double axisParamDZ;
    double axisParamFX;
    double axisParamFY;
    double axisParamFZ;
    double axisParamGX;
    double axisParamGY;
    double axisParamGZ;
    uint32_t axisParamEX;
    uint32_t axisParamEY;
    uint32_t axisParamEZ;
    uint32_t searchParamJ;
    uint32_t searchParamK;
    uint32_t reserved;
} orv_focus_parameter;

/* The two-channel rotation; the MMF rotation adds its three mmf members, which the
 * two-channel rotation ignores. */
typedef struct orv_rotation_parameter {
    uint32_t xAxisID;
    uint32_t yAxisID;
    uint32_t auxiliaryAxisID;
    uint32_t rotationAxisID;
    int32_t rotationDirection; /* 1 or -1 */
    uint32_t mmfAxisID;
    uint32_t powerMeterChannel1;
    uint32_t powerMeterChannel2;
    uint32_t analogChannel1;
    uint32_t analogChannel2;
    int32_t optionFlagA;
    int32_t optionFlagB;
    int32_t powerMeterRange1;
    int32_t powerMeterRange2;
    double angleX;
    double angleY;
    double rotationParamA;
    double rotationParamB;
    double mmfParamA;
    double mmfParamB;
    double channelParamA1;
    double channelParamA2;
    double channelParamB1;
    double channelParamB2;
    double axisParamAX;
    double axisParamAY;
    double axisParamBX;
    double axisParamBY;
    double searchParamI;
    double axisParamCX;
    double axisParamCY;
    double axisParamDX;
    double axisParamDY;
    double axisParamFX;
    double axisParamFY;
    double axisParamGX;
    double axisParamGY;
    uint32_t axisParamEX;
    uint32_t axisParamEY;
    uint32_t searchParamJ;
    uint32_t searchParamK;
} orv_rotation_parameter;

/* The search modes. */
#define ORV_SEARCH_SINGLE 0
#define ORV_SEARCH_FLAT 1
#define ORV_SEARCH_FOCUS 2
#define ORV_SEARCH_TWO_CH_ROTATION 3
#define ORV_SEARCH_MMF_ROTATION 4
#define ORV_SEARCH_LOOP_BACK 5 /* controllers from 1.3.0 */

ORV_API int32_t ORV_CALL orv_single_parameter_defaults(orv_single_parameter* parameter);
ORV_API int32_t ORV_CALL orv_flat_parameter_defaults(orv_flat_parameter* parameter);
/* The focus defaults, which are the loop-back's as well. */
ORV_API int32_t ORV_CALL orv_focus_parameter_defaults(orv_focus_parameter* parameter);
/* The two-channel rotation's defaults, the MMF members with the MMF rotation's. */
ORV_API int32_t ORV_CALL orv_rotation_parameter_defaults(orv_rotation_parameter* parameter);
ORV_API int32_t ORV_CALL orv_rotation_center_defaults(orv_rotation_center* center);

/* Each set stores the block for its mode and sends it (also when it breaks a rule), then
 * gives ORV_OK or ORV_E_INVALID_PARAMETER. `center` may be NULL (no rotation centre). */
ORV_API int32_t ORV_CALL orv_alignment_set_single(uint32_t unit,
                                                  const orv_single_parameter* parameter,
                                                  const orv_rotation_center* center);
ORV_API int32_t ORV_CALL orv_alignment_set_flat(uint32_t unit, const orv_flat_parameter* parameter,
                                                const orv_rotation_center* center);
/* ORV_SEARCH_FOCUS or ORV_SEARCH_LOOP_BACK. */
ORV_API int32_t ORV_CALL orv_alignment_set_focus(uint32_t unit, int32_t mode,
                                                 const orv_focus_parameter* parameter,
                                                 const orv_rotation_center* center);
/* ORV_SEARCH_TWO_CH_ROTATION or ORV_SEARCH_MMF_ROTATION. */
ORV_API int32_t ORV_CALL orv_alignment_set_rotation(uint32_t unit, int32_t mode,
                                                    const orv_rotation_parameter* parameter,
                                                    const orv_rotation_center* center);
/* Starts the search of `mode` with the block last set for it. */
ORV_API int32_t ORV_CALL orv_alignment_start(uint32_t unit, int32_t mode);
ORV_API int32_t ORV_CALL orv_alignment_stop(uint32_t unit);
/* The controller's status (2 while a search runs) and its phase, passed through. */
ORV_API int32_t ORV_CALL orv_alignment_status(uint32_t unit, int32_t* status);
ORV_API int32_t ORV_CALL orv_alignment_phase(uint32_t unit, int32_t* phase);
/* The status as a result code: ORV_OK, ORV_E_BUSY, ORV_E_INVALID_PARAMETER or ORV_E_AXIS. */
ORV_API int32_t ORV_CALL orv_alignment_error(uint32_t unit, int32_t* error);
ORV_API int32_t ORV_CALL orv_alignment_error_axis(uint32_t unit, uint32_t* axis);
/* Signal channel 1 or 2 of the unit. */
ORV_API int32_t ORV_CALL orv_alignment_power(uint32_t unit, uint32_t channel, double* power);
ORV_API int32_t ORV_CALL orv_alignment_voltage(uint32_t unit, uint32_t channel, double* voltage);
ORV_API int32_t ORV_CALL orv_alignment_wavelength(uint32_t unit, uint32_t channel,
                                                  double* wavelength);
ORV_API int32_t ORV_CALL orv_alignment_set_wavelength(uint32_t unit, uint32_t channel,
                                                      double wavelength);
ORV_API int32_t ORV_CALL orv_alignment_wait_done(uint32_t unit, int32_t timeout_ms,
                                                 orv_wait_progress progress, void* user);

/* Why a parameter block is refused: one line per broken rule ("axisParamAX = 0: must be
 * greater than 0"), "" when the set would give ORV_OK. */
ORV_API int32_t ORV_CALL orv_explain_single(const orv_single_parameter* parameter,
                                            const orv_rotation_center* center, char* text,
                                            int32_t capacity, int32_t* needed);
ORV_API int32_t ORV_CALL orv_explain_flat(const orv_flat_parameter* parameter,
                                          const orv_rotation_center* center, char* text,
                                          int32_t capacity, int32_t* needed);
ORV_API int32_t ORV_CALL orv_explain_focus(int32_t mode, const orv_focus_parameter* parameter,
                                           const orv_rotation_center* center, char* text,
                                           int32_t capacity, int32_t* needed);
ORV_API int32_t ORV_CALL orv_explain_rotation(int32_t mode, const orv_rotation_parameter* parameter,
                                              const orv_rotation_center* center, char* text,
                                              int32_t capacity, int32_t* needed);

/* ---- Angle adjustment (controllers from 1.3.0) ------------------------------------------ */

typedef struct orv_angle_adjust_parameter {
    uint32_t analogChannel;
    uint32_t digitalOutputPort; /* 0 = none */
    int32_t optionFlagA;
    int32_t optionFlagB;
    uint32_t zAxisID;
    uint32_t txAxisID; /* 0 = not used */
    uint32_t tyAxisID; /* 0 = not used */
    uint32_t zParamC;
    uint32_t zParamD;
    uint32_t tiltParamCTx;
    uint32_t tiltParamCTy;
    uint32_t tiltParamDTx;
    uint32_t tiltParamDTy;
    uint32_t tiltParamETx;
    uint32_t tiltParamETy;
    uint32_t tiltParamG;
    uint32_t tiltParamH;
    uint32_t reserved;
    double adjustParamA;
    double analogParam;
    double adjustParamB;
    double zParamA;
    double zParamB;
    double zParamE;
    double tiltParamATx;
    double tiltParamATy;
    double tiltParamBTx;
    double tiltParamBTy;
    double tiltParamFTx;
    double tiltParamFTy;
} orv_angle_adjust_parameter;

ORV_API int32_t ORV_CALL orv_angle_adjust_parameter_defaults(orv_angle_adjust_parameter* parameter);
ORV_API int32_t ORV_CALL orv_adjust_set(uint32_t unit, const orv_angle_adjust_parameter* parameter,
                                        const orv_rotation_center* center);
ORV_API int32_t ORV_CALL orv_adjust_start(uint32_t unit);
ORV_API int32_t ORV_CALL orv_adjust_stop(uint32_t unit);
ORV_API int32_t ORV_CALL orv_adjust_status(uint32_t unit, int32_t* status);
ORV_API int32_t ORV_CALL orv_adjust_phase(uint32_t unit, int32_t* phase);
ORV_API int32_t ORV_CALL orv_adjust_error_axis(uint32_t unit, uint32_t* axis);
ORV_API int32_t ORV_CALL orv_adjust_wait_done(uint32_t unit, int32_t timeout_ms,
                                              orv_wait_progress progress, void* user);
ORV_API int32_t ORV_CALL orv_explain_adjust(const orv_angle_adjust_parameter* parameter,
                                            const orv_rotation_center* center, char* text,
                                            int32_t capacity, int32_t* needed);

/* ---- Profile scan (one per controller) -------------------------------------------------- */

typedef struct orv_scan_parameter {
    uint32_t axisID1;        /* 0 = none */
    uint32_t axisID2;        /* 0 = not used */
    uint32_t axisID3;        /* 0 = not used */
    uint32_t analogChannel1; /* 1 to the analog input count */
    uint32_t analogChannel2; /* 0 = not used */
    uint32_t profileParamG;
    double profileParamA;
    double profileParamB;
    double profileParamC;
    double profileParamD;
    double profileParamE;
    double profileParamF;
} orv_scan_parameter;

ORV_API int32_t ORV_CALL orv_scan_parameter_defaults(orv_scan_parameter* parameter);
ORV_API int32_t ORV_CALL orv_scan_set(const orv_scan_parameter* parameter,
                                      const orv_rotation_center* center);
ORV_API int32_t ORV_CALL orv_scan_start(void);
ORV_API int32_t ORV_CALL orv_scan_stop(void);
ORV_API int32_t ORV_CALL orv_scan_status(int32_t* status);
ORV_API int32_t ORV_CALL orv_scan_wait_done(int32_t timeout_ms, orv_wait_progress progress,
                                            void* user);
ORV_API int32_t ORV_CALL orv_explain_scan(const orv_scan_parameter* parameter,
                                          const orv_rotation_center* center, char* text,
                                          int32_t capacity, int32_t* needed);

/* ---- Recorded profiles ------------------------------------------------------------------ */

/* What recorded: an alignment unit (kind: 0 field search, 1 to 3 peak search X, Y, Z, 4 and
 * 5 peak search X and Y of channel 2), an angle-adjustment unit (kind: 0 Z, 1 Tx, 2 Ty) or
 * the profile scan (unit 1, kind 0). */
#define ORV_RECORDING_ALIGNMENT 0
#define ORV_RECORDING_ANGLE_ADJUST 1
#define ORV_RECORDING_SCAN 2

typedef struct orv_recording_header {
    int16_t headerValues[5];
    uint16_t reserved;
    uint32_t totalPoints; /* the header's point count */
    uint32_t packets;     /* packets the recording has */
} orv_recording_header;

/* Called after each packet; return non-zero to cancel the fetch. */
typedef int32_t(ORV_CALL* orv_recording_progress)(uint32_t packets_read, uint32_t packets,
                                                  void* user);

/* The header of the recording as the controller holds it now (one read). */
ORV_API int32_t ORV_CALL orv_recording_size(int32_t source, uint32_t unit, int32_t kind,
                                            orv_recording_header* header);
/* Fetches the whole recording: the header, then five columns of `capacity` points each into
 * `columns` (5 x capacity doubles: column 1 first). `points` receives the points fetched; when
 * the recording holds more than `capacity`, ORV_E_BUFFER_TOO_SMALL with `points` the count
 * needed. `progress` may be NULL. */
ORV_API int32_t ORV_CALL orv_recording_fetch(int32_t source, uint32_t unit, int32_t kind,
                                             orv_recording_header* header, double* columns,
                                             uint32_t capacity, uint32_t* points,
                                             orv_recording_progress progress, void* user);

/* ---- I/O (controllers from 1.3.0; channels and ports from 1) ---------------------------- */

#define ORV_IO_INPUT 0
#define ORV_IO_OUTPUT 1
#define ORV_PULSE_FOREVER (-1)

/* An analog input (status snapshot) or output (read from the controller). */
ORV_API int32_t ORV_CALL orv_io_analog(int32_t type, uint32_t channel, double* value);
/* A digital input or output port (read from the controller); 1 on, 0 off. */
ORV_API int32_t ORV_CALL orv_io_port(int32_t type, uint32_t port, int32_t* on);
ORV_API int32_t ORV_CALL orv_io_set_analog(uint32_t channel, double value);
ORV_API int32_t ORV_CALL orv_io_set_port(uint32_t port, int32_t on);
/* A pulse train on a digital output; ORV_PULSE_FOREVER repeats until the port is set again. */
ORV_API int32_t ORV_CALL orv_io_set_pulse(uint32_t port, uint16_t pulse_param1,
                                          uint16_t pulse_param2, uint16_t pulse_param3,
                                          int16_t repetitions);

/* ---- Power meters (controllers from 1.3.3; channels from 1) ----------------------------- */

/* Ranges: -60 to 20 in steps of 10; ORV_RANGE_UNKNOWN for any other reading. */
#define ORV_RANGE_UNKNOWN (-32768)

ORV_API int32_t ORV_CALL orv_power_meter_power(uint32_t channel, double* power);
ORV_API int32_t ORV_CALL orv_power_meter_range(uint32_t channel, int32_t* range);
ORV_API int32_t ORV_CALL orv_power_meter_wavelength(uint32_t channel, double* wavelength);
ORV_API int32_t ORV_CALL orv_power_meter_set_range(uint32_t channel, int32_t range);
ORV_API int32_t ORV_CALL orv_power_meter_set_wavelength(uint32_t channel, double wavelength);
/* Pauses (1) or resumes (0) the controller's communication with the meter; from 1.3.11. */
ORV_API int32_t ORV_CALL orv_power_meter_pause(uint32_t channel, int32_t pause);

/* ---- Discovery (the controllers' UDP service, port 48899) ------------------------------- */

#define ORV_DISCOVERY_PORT 48899

/* What one system says about itself; texts are printable ASCII, cut to fit. */
typedef struct orv_system_identity {
    char address[64];
    char computerName[256];
    char osServicePack[256];
    char fingerprint[68]; /* 64 hex characters, or "" */
    uint8_t netId[6];
    uint16_t reserved;
    int32_t hasVersion;
    uint32_t versionMajor;
    uint32_t versionMinor;
    uint32_t versionBuild;
    int32_t hasOsVersion;
    uint32_t osMajor;
    uint32_t osMinor;
    uint32_t osBuild;
    uint32_t osPlatform;
} orv_system_identity;

/* Asks one host who it is; waits up to `timeout_ms`. The result is ORV_OK or an ADS code. */
ORV_API int32_t ORV_CALL orv_identify(const char* host, uint16_t port, int32_t timeout_ms,
                                      orv_system_identity* system);
/* Asks every system that hears `address` (a broadcast or unicast IPv4 address) and collects
 * the answers for `timeout_ms`. `count` receives the systems found; when more answered than
 * `capacity`, the first `capacity` are given with ORV_E_BUFFER_TOO_SMALL. */
ORV_API int32_t ORV_CALL orv_discover(const char* address, uint16_t port, int32_t timeout_ms,
                                      orv_system_identity* systems, int32_t capacity,
                                      int32_t* count);
/* Asks the controller at host:port to add a route for `net_id` (6 bytes); route_name and
 * host_address may be "" (the host address, the local address toward the host). `answered`
 * (may be NULL) is 1 when the result is the controller's own. The password is not kept. */
ORV_API int32_t ORV_CALL orv_add_remote_route(const char* host, uint16_t port,
                                              const char* route_name, const uint8_t* net_id,
                                              const char* host_address, const char* user,
                                              const char* password, int32_t temporary,
                                              int32_t timeout_ms, int32_t* answered);

#ifdef __cplusplus
}
#endif

#endif
