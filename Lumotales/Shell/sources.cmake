qt_target_qml_sources(lumotales_core QML_FILES
    Shell/ContentView.qml
)
# QML type registration includes headers by their base names.
target_include_directories(lumotales_core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
