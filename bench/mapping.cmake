# The mapping engine over a generated profile: the first evaluation that
# reads every mapping and info file against the standard reads of the same
# files, cached evaluations, and the memory the filled caches take.
if(TARGET vek_mapping_engine)
  vek_add_bench(bench_mapping SOURCES bench_mapping.cpp LIBS vek_mapping_engine)
endif()
