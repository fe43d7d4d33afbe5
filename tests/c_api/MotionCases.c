/* The link, axes, groups and stages through the C interface against the moving controller:
 * what the controller received, positions reached, waits, a cancelled wait, a lost link. */

#include <math.h>
#include <string.h>

#include "CTest.h"
#include "SimHost.h"

/* The user pointer carries the axis number. A failed query counts as "not on", so wait_for keeps
   polling instead of ending early. */
static int servo_is_on(void* user) {
    uint32_t flags = 0;
    return orv_axis_flags(*(uint32_t*)user, &flags) == ORV_OK && (flags & ORV_AXIS_SERVO_ON);
}

/* Turns on the servos of axes 1 to `count` and waits until the snapshot shows them. */
static void servos_on(uint32_t count) {
    uint32_t axis;
    for (axis = 1; axis <= count; ++axis) {
        CHECK_OK(orv_axis_servo_on(axis));
        /* An accepted command does not mean the snapshot shows the servo yet, and a move on an
           axis whose servo is off is refused with ORV_E_NOT_READY. */
        CHECK(wait_for(servo_is_on, &axis, 5000));
    }
}

/* The first queries run before any controller exists: they must succeed and report "not connected"
   and an empty version instead of an error. */
void case_link(void) {
    char text[32];
    int32_t needed = 0;
    int32_t value = -1;
    orv_counts reported;
    orv_counts accepted;
    CHECK_OK(orv_is_connected(&value));
    CHECK(value == 0);
    CHECK_OK(orv_controller_version(text, sizeof text, &needed));
    /* The needed size includes the terminating zero: the empty text needs 1, and the six
       characters of "1.3.11" need 7. */
    CHECK(strcmp(text, "") == 0 && needed == 1);
    CHECK(connect_controller("1.3.11", 0) == 0);
    CHECK_OK(orv_is_connected(&value));
    CHECK(value == 1);
    CHECK_OK(orv_controller_version(text, sizeof text, &needed));
    CHECK(strcmp(text, "1.3.11") == 0 && needed == 7);
    CHECK_OK(orv_controller_counts(&reported, &accepted));
    CHECK(reported.axes == 12 && reported.alignment_units == 2 && reported.digital_outputs == 2);
    CHECK(accepted.axes == 12 && accepted.power_meter_channels == 4);
    /* Both outputs are optional, so passing neither is still a success. */
    CHECK_OK(orv_controller_counts(NULL, NULL));
    CHECK_OK(orv_system_error(&value));
    CHECK(value == ORV_SYSTEM_NO_ERROR);
    CHECK_OK(orv_is_emergency(&value));
    CHECK(value == 0);
    CHECK_OK(orv_last_ads_error(&value));
    CHECK(value == 0);
    CHECK_OK(orv_set_timeouts(2000, 500));
    CHECK_OK(orv_set_error_log_path(""));
}

/* Each command is checked twice: by the record the controller received, and by the position or
   state that results from it. */
void case_axis(void) {
    uint8_t record[16];
    double position = 0.0;
    int32_t status = -1;
    CHECK(connect_controller(NULL, 1) == 0);
    servos_on(1);
    CHECK_OK(orv_axis_set_max_speed(1, 200.0));
    /* The record is 16 bytes, with a command number at offset 0, the axis at 2 and a double at 8.
       The commands checked in this case are 8 for the maximum speed, 1 for an absolute move, 2 for
       a relative move and 4 for a stop. */
    CHECK(sim_last_write(AXIS_COMMAND, record, sizeof record) == 16);
    CHECK(field_u16(record, 0) == 8 && field_u16(record, 2) == 1);
    CHECK(field_f64(record, 8) == 200.0);
    CHECK_OK(orv_axis_move_absolute(1, 5.0));
    CHECK(sim_last_write(AXIS_COMMAND, record, sizeof record) == 16);
    CHECK(field_u16(record, 0) == 1 && field_u16(record, 2) == 1);
    CHECK(field_f64(record, 8) == 5.0);
    /* The positions below are compared exactly, which holds only once the axis has come to rest.
       The null callback means that nothing can cancel the wait. */
    CHECK_OK(orv_axis_wait_stopped(1, 20000, NULL, NULL));
    CHECK_OK(orv_axis_actual_position(1, &position));
    CHECK(position == 5.0);
    CHECK(sim_axis_position(1) == 5.0);
    CHECK_OK(orv_axis_target_position(1, &position));
    CHECK(position == 5.0);
    CHECK_OK(orv_axis_status(1, &status));
    /* Either form of stopped is accepted after a finished move. */
    CHECK(status == ORV_STATUS_STOPPED || status == ORV_STATUS_STOPPED_MARKED);
    CHECK_OK(orv_axis_error(1, &status));
    CHECK(status == ORV_OK);
    CHECK_OK(orv_axis_move_relative(1, -2.0));
    /* The buffer changes only when sim_last_write fills it, so it still holds command 1 of the
       absolute move here; the next line fetches the relative move. */
    CHECK(field_u16(record, 0) == 1);
    CHECK(sim_last_write(AXIS_COMMAND, record, sizeof record) == 16);
    CHECK(field_u16(record, 0) == 2 && field_f64(record, 8) == -2.0);
    CHECK_OK(orv_axis_wait_stopped(1, 20000, NULL, NULL));
    /* The move is relative to the 5.0 reached before: 5.0 - 2.0 = 3.0. */
    CHECK(sim_axis_position(1) == 3.0);
    /* the four queries in one call agree with each of them */
    {
        orv_axis_state state;
        uint32_t flags = 0;
        int32_t error = -1;
        /* Filled with nonzero bytes first, so a reserved field that reads 0 proves that the call
           wrote it. */
        memset(&state, 0xff, sizeof state);
        CHECK_OK(orv_axis_get_state(1, &state));
        CHECK_OK(orv_axis_status(1, &status));
        CHECK_OK(orv_axis_error(1, &error));
        CHECK_OK(orv_axis_flags(1, &flags));
        CHECK(state.status == status && state.error == error && state.flags == flags);
        CHECK(state.reserved == 0 && state.actual_position == 3.0);
        CHECK((flags & ORV_AXIS_SERVO_ON) && !(flags & ORV_AXIS_MOVING));
        /* Only axis 1 was switched on, so axis 2 shows the servo-off state. */
        CHECK_OK(orv_axis_get_state(2, &state));
        CHECK(state.status == ORV_STATUS_SERVO_OFF && !(state.flags & ORV_AXIS_SERVO_ON));
    }
    /* an axis with its servo off refuses the move and sends nothing */
    {
        /* The count is taken just before the refused move, so an equal count afterwards shows that
           the refusal happened before anything was sent. */
        const size_t before = sim_write_count(AXIS_COMMAND);
        CHECK_CODE(orv_axis_move_absolute(2, 1.0), ORV_E_NOT_READY);
        CHECK(sim_write_count(AXIS_COMMAND) == before);
    }
    CHECK_OK(orv_axis_stop(1));
    CHECK(sim_last_write(AXIS_COMMAND, record, sizeof record) == 16);
    /* The stop is sent even though the axis is already at rest. */
    CHECK(field_u16(record, 0) == 4);
}

void case_group_and_stage(void) {
    uint8_t record[64];
    uint32_t group = 0;
    uint32_t stage = 0;
    uint32_t axes[3] = {0, 0, 0};
    double x = 0.0;
    double y = 0.0;
    double position[3] = {0.0, 0.0, 0.0};
    int32_t moving = -1;
    size_t length;
    CHECK(connect_controller(NULL, 1) == 0);
    /* The group needs axes 1 and 2, and the stage further down also needs axis 3. */
    servos_on(3);
    CHECK_OK(orv_group_create(1, 2, &group));
    CHECK(group == 1);
    CHECK_OK(orv_group_axes(group, &axes[0], &axes[1]));
    CHECK(axes[0] == 1 && axes[1] == 2);
    CHECK_OK(orv_group_move_absolute(group, 3.0, -4.0));
    length = sim_last_write(GROUP_COMMAND, record, sizeof record);
    /* The two target doubles start at offsets 8 and 16, so the record ends at 8 + 2 * 8 = 24
       bytes. */
    CHECK(length == 24);
    CHECK(field_u16(record, 0) == 1 && field_u16(record, 6) == 2);
    CHECK(field_f64(record, 8) == 3.0 && field_f64(record, 16) == -4.0);
    CHECK_OK(orv_group_wait_stopped(group, 20000, NULL, NULL));
    CHECK_OK(orv_group_actual_position(group, &x, &y));
    CHECK(x == 3.0 && y == -4.0);
    CHECK_OK(orv_group_is_moving(group, &moving));
    CHECK(moving == 0);
    {
        orv_group_state state;
        int32_t status = -1;
        int32_t error = -1;
        memset(&state, 0xff, sizeof state);
        CHECK_OK(orv_group_get_state(group, &state));
        CHECK_OK(orv_group_status(group, &status));
        CHECK_OK(orv_group_error(group, &error));
        CHECK(state.status == status && state.error == error && state.moving == 0);
        CHECK(state.reserved == 0);
        CHECK(state.actual_position[0] == 3.0 && state.actual_position[1] == -4.0);
    }

    /* The stage shares axes 1 and 2 with the group, whose move has already ended. Its own
       numbering starts at 1, independent of the group's. */
    CHECK_OK(orv_stage_create(1, 2, 3, &stage));
    CHECK(stage == 1);
    CHECK_OK(orv_stage_axes(stage, axes));
    CHECK(axes[0] == 1 && axes[1] == 2 && axes[2] == 3);
    CHECK_OK(orv_stage_move_absolute(stage, 1.0, 2.0, 3.0));
    length = sim_last_write(STAGE_COMMAND, record, sizeof record);
    /* Only the length of the stage record is checked; the positions reached below show that its
       targets arrived. */
    CHECK(length == 42);
    CHECK_OK(orv_stage_wait_stopped(stage, 20000, NULL, NULL));
    CHECK_OK(orv_stage_actual_position(stage, position));
    CHECK(position[0] == 1.0 && position[1] == 2.0 && position[2] == 3.0);
    {
        orv_stage_state state;
        int32_t status = -1;
        int32_t error = -1;
        memset(&state, 0xff, sizeof state);
        CHECK_OK(orv_stage_get_state(stage, &state));
        CHECK_OK(orv_stage_status(stage, &status));
        CHECK_OK(orv_stage_error(stage, &error));
        CHECK(state.status == status && state.error == error && state.moving == 0);
        CHECK(state.reserved == 0 && state.actual_position[0] == 1.0);
        CHECK(state.actual_position[1] == 2.0 && state.actual_position[2] == 3.0);
    }
    /* One unit is added on each axis, taking 1, 2, 3 to 2, 3, 4. The result is checked as the
       simulated position of axis 3 and as the target of all three. */
    CHECK_OK(orv_stage_move_relative_with(stage, 1.0, 1.0, 1.0, 1, 2, 3));
    CHECK_OK(orv_stage_wait_stopped(stage, 20000, NULL, NULL));
    CHECK(sim_axis_position(3) == 4.0);
    CHECK_OK(orv_stage_target_position(stage, position));
    CHECK(position[0] == 2.0 && position[1] == 3.0 && position[2] == 4.0);
}

/* A nonzero return asks the wait to end. The calls are counted through the user pointer, which
   shows that it reaches the callback unchanged. */
static int32_t stop_waiting(int32_t waited_ms, void* user) {
    int32_t* calls = (int32_t*)user;
    ++*calls;
    return waited_ms >= 20 ? 1 : 0;
}

void case_wait_cancelled(void) {
    int32_t calls = 0;
    CHECK(connect_controller(NULL, 1) == 0);
    servos_on(1);
    /* At speed 1 a move to 100 lasts far longer than the 20 ms after which the callback cancels,
       so the wait cannot end by arrival first. */
    CHECK_OK(orv_axis_set_max_speed(1, 1.0));
    CHECK_OK(orv_axis_move_absolute(1, 100.0));
    CHECK_CODE(orv_axis_wait_stopped(1, 20000, stop_waiting, &calls), ORV_E_CANCELLED);
    /* One call below 20 ms that lets the wait go on, and one at or above it that ends it, make at
       least two. */
    CHECK(calls >= 2);
    /* The target is still far away when the wait is cancelled, so the axis is stopped explicitly. */
    CHECK_OK(orv_axis_stop(1));
}

/* Starts from "connected" and requires a successful query, so a failed call is not taken for a
   lost link. */
static int disconnected(void* user) {
    int32_t connected = 1;
    (void)user;
    return orv_is_connected(&connected) == ORV_OK && connected == 0;
}

void case_lost_controller(void) {
    double position = 0.0;
    int32_t code;
    CHECK(connect_controller(NULL, 1) == 0);
    /* Short timeouts are set while the link still works, so that the read after sim_go_offline
       fails quickly. */
    CHECK_OK(orv_set_timeouts(500, 200));
    sim_go_offline();
    code = orv_axis_target_position(1, &position);
    /* Positive codes come from ADS, while the library's own errors, such as ORV_E_OUT_OF_RANGE at
       -4, are negative. */
    CHECK(code > 0); /* the ADS code of the failed read */
    /* The link does not have to notice the loss at the first failed read, so the case polls until
       it reports it; the next check depends on that. */
    CHECK(wait_for(disconnected, NULL, 10000));
    CHECK_CODE(orv_axis_wait_stopped(1, 1000, NULL, NULL), ORV_E_NOT_CONNECTED);
    /* The controller stays offline, so waiting for a connection can only run out of time. */
    CHECK_CODE(orv_wait_until_connected(100), ORV_E_TIMEOUT);
}
