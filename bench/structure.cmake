# Structure documents: reading into the model and the tree, writing back,
# the memory of an open document and the item operations, over generated
# documents of 100,000 and 10,000 items. Prints the ratios at the end.
if(TARGET vek_structure_model)
  vek_add_bench(bench_structure SOURCES bench_structure.cpp structure_document_generator.cpp heap_counter.cpp
    LIBS vek_structure_model vek_xml)
  target_include_directories(bench_structure PRIVATE ${PROJECT_SOURCE_DIR})
  if(TARGET vek_structure_search)
    target_link_libraries(bench_structure PRIVATE vek_structure_search)
  endif()
  if(TARGET vek_corpus_commands)
    target_link_libraries(bench_structure PRIVATE vek_corpus_commands)
    target_compile_definitions(bench_structure PRIVATE VEK_BENCH_CORPUS=1)
  endif()
  if(TARGET vek_structure_views)
    target_link_libraries(bench_structure PRIVATE vek_structure_views)
    target_compile_definitions(bench_structure PRIVATE VEK_BENCH_GUI=1)
  endif()
endif()
