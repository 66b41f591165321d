// The fuzz targets, one line each: the replay program includes this list twice.
TONVEX_FUZZ_TARGET (data_files_fuzz)
TONVEX_FUZZ_TARGET (library_fuzz)
TONVEX_FUZZ_TARGET (nrpn_fuzz)
TONVEX_FUZZ_TARGET (p12tool_fuzz)
TONVEX_FUZZ_TARGET (program_files_fuzz)
TONVEX_FUZZ_TARGET (program_packing_fuzz)
TONVEX_FUZZ_TARGET (state_chunks_fuzz)
TONVEX_FUZZ_TARGET (sysex_stream_fuzz)
