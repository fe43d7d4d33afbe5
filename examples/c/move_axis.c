/* Moves one axis through the C interface: servo on, absolute move, wait until it stands,
 * print where it is.
 *   orvmotion-example-c-move NET-ID HOST[:PORT] AXIS TARGET */

#include "example_connection.h"

int main(int argc, char** argv) {
    uint32_t axis;
    double position = 0.0;
    double target = 0.0;
    int32_t code;
    if (argc != 5) {
        fprintf(stderr, "usage: %s NET-ID HOST[:PORT] AXIS TARGET\n", argv[0]);
        return 2;
    }
    if (!example_connect(argv[1], argv[2])) return 3;
    axis = (uint32_t)strtoul(argv[3], NULL, 10);
    /* An axis the controller lacks is a code like any other failure. */
    code = orv_axis_move_absolute(axis, strtod(argv[4], NULL));
    if (code == ORV_E_OUT_OF_RANGE) {
        fprintf(stderr, "the controller has no axis %s\n", argv[3]);
        return 2;
    }
    if (code == ORV_E_NOT_READY) {
        if (!example_servo_on(axis)) return 1;
        code = orv_axis_move_absolute(axis, strtod(argv[4], NULL));
    }
    if (example_report("move", code) != ORV_OK) return 1;
    code = orv_axis_wait_stopped(axis, 30000, NULL, NULL);
    orv_axis_actual_position(axis, &position);
    orv_axis_target_position(axis, &target);
    printf("axis %u at %.4f (target %.4f): %s\n", (unsigned)axis, position, target,
           orv_error_text(code));
    return code == ORV_OK ? 0 : 1;
}
