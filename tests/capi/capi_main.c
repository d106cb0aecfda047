/* The test program of the C interface, compiled as C99: one case per run, named on the
 * command line (the ctest cases capi.c.NAME). */
#include "capi_cases.h"

static const CapiCase kCases[] = {
    {"version_and_status", CaseVersionAndStatus},
    {"handle_checks", CaseHandleChecks},
    {"codecs", CaseCodecs},
    {"frame", CaseFrame},
    {"legacy_dict_loads", CaseLegacyDictLoads},
    {"legacy_dict_refusals", CaseLegacyDictRefusals},
    {"legacy_dict_mapper", CaseLegacyDictMapper},
    {"ix_dict_loads", CaseIXDictLoads},
    {"ix_dict_refusals", CaseIXDictRefusals},
    {"cache_and_cookies", CaseCacheAndCookies},
    {"legacy_exchange", CaseLegacyExchange},
    {"legacy_values_and_nesting", CaseLegacyValuesAndNesting},
    {"legacy_write_errors", CaseLegacyWriteErrors},
    {"legacy_growing_buffer", CaseLegacyGrowingBuffer},
    {"ix_exchange_version1", CaseIXExchangeVersion1},
    {"ix_exchange_version2", CaseIXExchangeVersion2},
    {"ix_values_and_nesting", CaseIXValuesAndNesting},
    {"ix_write_errors", CaseIXWriteErrors},
    {"hostile_received_bytes", CaseHostileReceivedBytes},
    {"text_buffer_sizes", CaseTextBufferSizes},
    {NULL, NULL},
};

int main(int argc, char** argv) {
    return CapiRunCase(kCases, argc, argv);
}
