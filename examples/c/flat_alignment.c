/* A flat search through the C interface on alignment unit 1 with axes 1 (X) and 2 (Y): the
 * defaults, the two axes, start, wait, then the field search's recording read into a buffer
 * of the size the controller announces.
 *   orvmotion-example-c-flat NET-ID HOST[:PORT] */

#include "example_connection.h"

static int32_t show_progress(uint32_t packets_read, uint32_t packets, void* user) {
    (void)user;
    printf("  packet %u of %u\n", (unsigned)packets_read, (unsigned)packets);
    return 0;
}

int main(int argc, char** argv) {
    orv_flat_parameter flat;
    orv_recording_header header;
    char rules[1024];
    double power = 0.0;
    double* columns;
    uint32_t points = 0;
    uint32_t best = 0;
    uint32_t i;
    int32_t code;
    if (argc != 3) {
        fprintf(stderr, "usage: %s NET-ID HOST[:PORT]\n", argv[0]);
        return 2;
    }
    if (!example_connect(argv[1], argv[2])) return 3;
    if (!example_servo_on(1) || !example_servo_on(2)) return 1;

    orv_flat_parameter_defaults(&flat);
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    code = orv_alignment_set_flat(1, &flat, NULL);
    if (code == ORV_E_INVALID_PARAMETER) {
        orv_explain_flat(&flat, NULL, rules, sizeof rules, NULL);
        fprintf(stderr, "refused:\n%s\n", rules);
        return 1;
    }
    if (example_report("set", code) != ORV_OK) return 1;
    if (example_report("start", orv_alignment_start(1, ORV_SEARCH_FLAT)) != ORV_OK) return 1;
    code = orv_alignment_wait_done(1, 60000, NULL, NULL);
    orv_alignment_power(1, 1, &power);
    printf("flat search: %s, power %.2f dBm\n", orv_error_text(code), power);
    if (code != ORV_OK) return 1;

    if (example_report("size", orv_recording_size(ORV_RECORDING_ALIGNMENT, 1, 0, &header)) !=
        ORV_OK) {
        return 1;
    }
    columns = (double*)malloc(5 * (size_t)(header.totalPoints ? header.totalPoints : 1) *
                              sizeof(double));
    if (columns == NULL) return 1;
    code = orv_recording_fetch(ORV_RECORDING_ALIGNMENT, 1, 0, &header, columns,
                               header.totalPoints, &points, show_progress, NULL);
    if (example_report("fetch", code) != ORV_OK) {
        free(columns);
        return 1;
    }
    /* Column 4 holds the power of each point. */
    for (i = 1; i < points; ++i) {
        if (columns[3 * header.totalPoints + i] > columns[3 * header.totalPoints + best]) best = i;
    }
    printf("field search: %u points, strongest at (%.4f, %.4f)\n", (unsigned)points,
           points ? columns[best] : 0.0, points ? columns[header.totalPoints + best] : 0.0);
    free(columns);
    return 0;
}
