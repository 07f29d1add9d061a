# The displays and the event hub: a focus change with warm caches, and the
# start-up of the workbench on the demo profile. Needs the GUI.
if(TARGET vek_app)
  vek_add_bench(bench_display SOURCES bench_display.cpp
    LIBS vek_app vek_structure vek_display vek_mapping vek_profiles vek_platform vek_xml vek_base
         Qt6::WebEngineWidgets)
  target_compile_definitions(bench_display PRIVATE VEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
