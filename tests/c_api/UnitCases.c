/* Searches, angle adjustment, the profile scan, recordings, I/O, power meters and discovery
 * through the C interface, against the controller. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "CTest.h"
#include "SimHost.h"

/* Runs the C interface against a virtual controller in the same process and compares what each
   call returns with what that controller counted or stored. Each case begins by bringing the
   controller up, then calls `orv_` functions and checks the effect through `sim_` functions,
   mostly as write counts per command symbol. The constants are recording kinds in the controller's
   own numbering, which is flat across sources. The C interface numbers kinds within a source, so
   the scan recording is kind 0 there and 9 here. */
enum { kFieldSearch = 0, kPeakSearchX = 1, kScanRecording = 9 };

/* Condition polled by wait_for. It looks at axis 3 only, and a failed read counts as "not yet"
   rather than as an error. */
static int servos_shown(void* user) {
    uint32_t flags = 0;
    (void)user;
    return orv_axis_flags(3, &flags) == ORV_OK && (flags & ORV_AXIS_SERVO_ON);
}

/* What the progress callback has seen during one fetch: `calls` accumulates, while the other two
   hold the values of the latest call. It must start zeroed. */
typedef struct progress_log {
    uint32_t calls;
    uint32_t last_read;
    uint32_t packets;
} progress_log;

/* Returning 0 lets the fetch go on; cancel_fetch below returns 1 to end it. */
static int32_t log_progress(uint32_t packets_read, uint32_t packets, void* user) {
    progress_log* log = (progress_log*)user;
    ++log->calls;
    log->last_read = packets_read;
    log->packets = packets;
    return 0;
}

/* The recording of `kind` as the C interface fetches it equals what the controller holds. */
static void expect_recording_as_held(int32_t source, int32_t kind, int32_t sim_kind) {
    orv_recording_header header;
    progress_log log = {0, 0, 0};
    const size_t held = sim_recording_points(sim_kind);
    double* columns;
    uint32_t points = 0;
    size_t i;
    int column;
    CHECK(held > 0);
    CHECK_OK(orv_recording_size(source, 1, kind, &header));
    CHECK(header.totalPoints == held);
    /* Rounds up, at 1000 points a packet: 1000 points give 1999 / 1000 = 1 packet, 1001 give 2. */
    CHECK(header.packets == (held + 999) / 1000);
    /* Five columns of `held` values lie back to back, so value `column` of point `i` is at column
       * held + i. */
    columns = (double*)malloc(5 * held * sizeof(double));
    CHECK_OK(orv_recording_fetch(source, 1, kind, &header, columns, (uint32_t)held, &points,
                                 log_progress, &log));
    CHECK(points == held && header.totalPoints == held);
    /* The callback must come exactly once per packet, and its last call must report all packets as
       read. */
    CHECK(log.calls == header.packets && log.last_read == log.packets);
    for (i = 0; i < held; ++i) {
        double values[5];
        CHECK(sim_recording_point(sim_kind, i, values) == 0);
        for (column = 0; column < 5; ++column) {
            /* Tested before CHECK so that only the first difference is reported: setting `i` to
               `held` ends the outer loop as `break` ends the inner one. Values must match exactly,
               without a tolerance. */
            if (columns[column * held + i] != values[column]) {
                CHECK(columns[column * held + i] == values[column]);
                i = held;
                break;
            }
        }
    }
    free(columns);
}

/* Condition for wait_for: status 0 and 2 keep the wait going, any other value ends it. A failed
   read also keeps it going. */
static int search_ended(void* user) {
    int32_t status = 0;
    (void)user;
    return orv_alignment_status(1, &status) == ORV_OK && status != 0 && status != 2;
}

void case_flat_search(void) {
    orv_flat_parameter flat;
    char rules[512];
    int32_t needed = 0;
    int32_t error = -1;
    double power = 0.0;
    /* The moving models are needed here, since without them the axes would never travel to the
       optimum. */
    CHECK(connect_controller(NULL, 1) == 0);
    sim_set_optimum(6.0, -4.0, 20.0);
    sim_servo_on_all();
    CHECK(wait_for(servos_shown, NULL, 5000));
    CHECK_OK(orv_flat_parameter_defaults(&flat));
    CHECK(flat.powerMeterRange == -20 && flat.axisParamAX == 500.0 && flat.searchParamK == 10);
    /* the defaults name no axes: refused by the rules, and explained */
    CHECK_OK(orv_explain_flat(&flat, NULL, rules, sizeof rules, &needed));
    /* The needed size includes the terminating null, hence strlen + 1. */
    CHECK(strstr(rules, "xAxisID") != NULL && needed == (int32_t)strlen(rules) + 1);
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    flat.axisParamEX = 30;
    flat.axisParamEY = 30;
    CHECK_OK(orv_explain_flat(&flat, NULL, rules, sizeof rules, &needed));
    CHECK(strcmp(rules, "") == 0);
    CHECK_OK(orv_alignment_set_flat(1, &flat, NULL));
    CHECK(sim_write_count(ALIGNMENT_COMMAND) == 1);
    CHECK_OK(orv_alignment_start(1, ORV_SEARCH_FLAT));
    /* Setting the parameters and starting the search are separate writes to the same symbol, so
       the count goes from 1 to 2. */
    CHECK(sim_write_count(ALIGNMENT_COMMAND) == 2);
    CHECK_OK(orv_alignment_wait_done(1, 30000, NULL, NULL));
    CHECK(wait_for(search_ended, NULL, 10000)); /* a loaded machine: the bound, not a speed */
    CHECK_OK(orv_alignment_error(1, &error));
    CHECK(error == ORV_OK);
    /* The search must end within 0.3 of the optimum set above, x = 6 and y = -4. */
    CHECK(sim_axis_position(1) > 5.7 && sim_axis_position(1) < 6.3);
    CHECK(sim_axis_position(2) > -4.3 && sim_axis_position(2) < -3.7);
    CHECK_OK(orv_alignment_power(1, 1, &power));
    CHECK(power > -75.0);
    expect_recording_as_held(ORV_RECORDING_ALIGNMENT, 0, kFieldSearch);
    expect_recording_as_held(ORV_RECORDING_ALIGNMENT, 1, kPeakSearchX);
}

void case_refused_parameters(void) {
    orv_flat_parameter flat;
    orv_rotation_parameter rotation;
    char rules[512];
    CHECK(connect_controller(NULL, 0) == 0);
    CHECK_OK(orv_flat_parameter_defaults(&flat));
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    flat.axisParamAX = 0.0;
    /* a block that breaks a rule is sent anyway and answered with the refusal */
    CHECK_CODE(orv_alignment_set_flat(1, &flat, NULL), ORV_E_INVALID_PARAMETER);
    CHECK(sim_write_count(ALIGNMENT_COMMAND) == 1);
    CHECK_CODE(orv_alignment_start(1, ORV_SEARCH_FLAT), ORV_E_INVALID_PARAMETER);
    /* The start is refused without a write, unlike the parameter block before it, so the count
       stays at 1. */
    CHECK(sim_write_count(ALIGNMENT_COMMAND) == 1);
    CHECK_OK(orv_explain_flat(&flat, NULL, rules, sizeof rules, NULL));
    /* Compares just the first 15 characters, the member and its value; the wording of the rule
       after them is left open. */
    CHECK(strncmp(rules, "axisParamAX = 0", 15) == 0);
    /* the rotation block carries both rotations' members; the MMF members take effect there */
    CHECK_OK(orv_rotation_parameter_defaults(&rotation));
    CHECK(rotation.rotationAxisID == 4 && rotation.mmfAxisID == 5 && rotation.mmfParamA == 500.0);
    rotation.xAxisID = 1;
    rotation.yAxisID = 2;
    CHECK_OK(orv_explain_rotation(ORV_SEARCH_TWO_CH_ROTATION, &rotation, NULL, rules, sizeof rules,
                                  NULL));
    CHECK(strcmp(rules, "") == 0);
    /* The same block is judged by search type: axis 99 passes for the two-channel rotation and is
       reported for the MMF rotation. */
    rotation.mmfAxisID = 99;
    CHECK_OK(orv_explain_rotation(ORV_SEARCH_TWO_CH_ROTATION, &rotation, NULL, rules, sizeof rules,
                                  NULL));
    CHECK(strcmp(rules, "") == 0);
    CHECK_OK(
        orv_explain_rotation(ORV_SEARCH_MMF_ROTATION, &rotation, NULL, rules, sizeof rules, NULL));
    CHECK(strstr(rules, "mmfAxisID") != NULL);
}

void case_adjust_and_scan(void) {
    orv_angle_adjust_parameter adjust;
    orv_scan_parameter scan;
    orv_rotation_center center;
    orv_recording_header header;
    double columns[5 * 100];
    uint32_t points = 0;
    int32_t status = -1;
    CHECK(connect_controller(NULL, 0) == 0);
    CHECK_OK(orv_angle_adjust_parameter_defaults(&adjust));
    CHECK(adjust.txAxisID == 4 && adjust.zParamB == 500.0 && adjust.tiltParamH == 5);
    adjust.analogChannel = 1;
    adjust.zAxisID = 3;
    CHECK_OK(orv_adjust_set(1, &adjust, NULL));
    CHECK(sim_write_count(ADJUST_COMMAND) == 1);
    CHECK_OK(orv_adjust_status(1, &status));
    /* Setting parameters starts nothing, so the status is still 0; the scan below is checked the
       same way. */
    CHECK(status == 0);

    CHECK_OK(orv_scan_parameter_defaults(&scan));
    CHECK_OK(orv_rotation_center_defaults(&center));
    scan.axisID1 = 1;
    scan.analogChannel1 = 1;
    scan.profileParamD = 1.0;
    scan.profileParamE = 1.0;
    scan.profileParamF = 1.0;
    center.stageAxisID1 = 1;
    center.stageAxisID2 = 2;
    center.stageAxisID3 = 3;
    center.centerZ = 7.5;
    CHECK_OK(orv_scan_set(&scan, &center));
    CHECK(sim_write_count(SCAN_COMMAND) == 1);
    CHECK_OK(orv_scan_status(&status));
    CHECK(status == 0);

    /* a recording longer than the buffer gives the count it needs */
    sim_set_recording(kScanRecording, 2500);
    CHECK_OK(orv_recording_size(ORV_RECORDING_SCAN, 1, 0, &header));
    CHECK(header.totalPoints == 2500 && header.packets == 3 && header.headerValues[4] == 5);
    CHECK_CODE(
        orv_recording_fetch(ORV_RECORDING_SCAN, 1, 0, &header, columns, 100, &points, NULL, NULL),
        ORV_E_BUFFER_TOO_SMALL);
    CHECK(points == 2500);
    /* A null buffer with capacity 0 is a valid way to ask for the point count. */
    CHECK_CODE(orv_recording_fetch(ORV_RECORDING_SCAN, 1, 0, &header, NULL, 0, &points, NULL, NULL),
               ORV_E_BUFFER_TOO_SMALL);
    /* Exactly as many points as the buffer holds, the largest recording that fits. */
    sim_set_recording(kScanRecording, 100);
    CHECK_OK(
        orv_recording_fetch(ORV_RECORDING_SCAN, 1, 0, &header, columns, 100, &points, NULL, NULL));
    /* Index 99 is column 0 of point 99: 99 * 10 + 0 = 990. Index 407 is column 4 of point 7: 7 *
       10 + 4 = 74. */
    CHECK(points == 100 && columns[99] == 990.0 && columns[4 * 100 + 7] == 74.0);
}

static int32_t cancel_fetch(uint32_t packets_read, uint32_t packets, void* user) {
    (void)packets_read;
    (void)packets;
    (void)user;
    return 1;
}

void case_recording_cancelled(void) {
    orv_recording_header header;
    /* Room for all 3000 points, so the callback, not a short buffer, is what ends the fetch. */
    double* columns = (double*)malloc(5 * 3000 * sizeof(double));
    uint32_t points = 0;
    CHECK(connect_controller(NULL, 0) == 0);
    sim_set_recording(kScanRecording, 3000);
    /* The header goes in unfilled: a fetch needs no earlier orv_recording_size call. */
    CHECK_CODE(orv_recording_fetch(ORV_RECORDING_SCAN, 1, 0, &header, columns, 3000, &points,
                                   cancel_fetch, NULL),
               ORV_E_CANCELLED);
    free(columns);
}

void case_io_and_power_meters(void) {
    uint8_t record[32];
    double value = -1.0;
    int32_t on = -1;
    int32_t range = 0;
    CHECK(connect_controller(NULL, 0) == 0);
    CHECK_OK(orv_io_set_port(2, 1));
    CHECK(sim_write_count(DIGITAL_COMMAND) == 1);
    CHECK(sim_last_write(DIGITAL_COMMAND, record, sizeof record) > 0);
    CHECK_OK(orv_io_set_analog(1, 2.5));
    CHECK(sim_write_count(ANALOG_COMMAND) == 1);
    CHECK_OK(orv_io_set_pulse(1, 10, 20, 30, ORV_PULSE_FOREVER));
    /* Ports and pulses share one command symbol, so this is its second write; the analog output
       has its own count. */
    CHECK(sim_write_count(DIGITAL_COMMAND) == 2);
    CHECK_OK(orv_io_port(ORV_IO_INPUT, 1, &on));
    CHECK(on == 0);
    CHECK_OK(orv_io_analog(ORV_IO_INPUT, 1, &value));
    /* The analog reads need only succeed; their values are not compared. */
    CHECK_OK(orv_io_analog(ORV_IO_OUTPUT, 1, &value));

    CHECK_OK(orv_power_meter_set_range(1, -30));
    CHECK(sim_write_count(POWER_METER_COMMAND) == 1);
    CHECK_OK(orv_power_meter_set_wavelength(2, 1550.0));
    CHECK(sim_write_count(POWER_METER_COMMAND) == 2);
    CHECK_OK(orv_power_meter_pause(1, 1));
    CHECK(sim_write_count(POWER_METER_COMMAND) == 3);
    CHECK_OK(orv_power_meter_range(1, &range));
    CHECK_OK(orv_power_meter_wavelength(1, &value));
    CHECK_OK(orv_power_meter_power(1, &value));
}

void case_discovery(void) {
    orv_system_identity system;
    orv_system_identity found[4];
    uint8_t net_id[6];
    uint8_t ours[6] = {192, 168, 5, 7, 1, 1};
    int32_t count = 0;
    int32_t answered = 0;
    /* Connects no ADS link: identification, discovery and route requests go to the UDP port alone. */
    CHECK(sim_start(NULL, 0) == 0);
    sim_net_id(net_id);
    CHECK_OK(orv_identify("127.0.0.1", sim_udp_port(), 2000, &system));
    CHECK(strcmp(system.computerName, "ORV-SIM") == 0);
    CHECK(memcmp(system.netId, net_id, 6) == 0);
    CHECK(system.hasVersion == 1 && system.versionMajor == 3 && system.versionBuild == 4024);
    CHECK_OK(orv_discover("127.0.0.1", sim_udp_port(), 300, found, 4, &count));
    CHECK(count == 1 && strcmp(found[0].address, "127.0.0.1") == 0);
    /* With no room for results the call fails but still gives the number of systems found. */
    CHECK_CODE(orv_discover("127.0.0.1", sim_udp_port(), 300, NULL, 0, &count),
               ORV_E_BUFFER_TOO_SMALL);
    CHECK(count == 1);
    CHECK_OK(orv_add_remote_route("127.0.0.1", sim_udp_port(), "station", ours, "127.0.0.1",
                                  "Administrator", SIM_ROUTE_PASSWORD, 0, 2000, &answered));
    CHECK(answered == 1);
    /* The same request with another password: the refusal comes back as a positive code. */
    CHECK(orv_add_remote_route("127.0.0.1", sim_udp_port(), "station", ours, "127.0.0.1",
                               "Administrator", "wrong", 0, 2000, &answered) > 0);
    CHECK(answered == 1);
}
