# The model bundles compiled into libtamble, in build order: a bundle's table
# may name the classes of the bundles listed before it. The library, the
# Python modules and the tests all read this list.
set(TAMBLE_BUNDLES Math Physics Physics1D Physics3D DriveTrain Simulation)

# The tables each bundle's table names classes of.
set(TAMBLE_BUNDLE_Physics1D_WITH Physics)
set(TAMBLE_BUNDLE_Physics3D_WITH Math Physics)
set(TAMBLE_BUNDLE_DriveTrain_WITH Physics Physics1D Physics3D)
set(TAMBLE_BUNDLE_Simulation_WITH Math Physics Physics1D Physics3D DriveTrain)

# Hand-written sources, in <bundle>/src.
set(TAMBLE_BUNDLE_Math_SOURCES Matrix3x3.cpp Matrix4x4.cpp Quat.cpp Utils.cpp Vec3.cpp)
set(TAMBLE_BUNDLE_Physics3D_SOURCES AffineTransform.cpp AngleBetweenVectors.cpp Inertia.cpp
  MateAxisData.cpp Snap.cpp SnapConstrain.cpp SnapFrame.cpp System.cpp)
set(TAMBLE_BUNDLE_Simulation_SOURCES RealInputSignal.cpp RealOutputSignal.cpp Vec3OutputSignal.cpp)

# The bundles whose private headers a bundle's sources include.
set(TAMBLE_BUNDLE_Physics3D_PRIVATE Math)

# tamble_add_bundles(<target>)
#
# Adds every bundle of the list to <target>. A bundle with hand-written
# sources also gets the interface target tamble_<bundle>_private, which
# carries its private headers to other folders that use them (another
# bundle's sources, tests, benchmarks).
function(tamble_add_bundles target)
  foreach(ns IN LISTS TAMBLE_BUNDLES)
    set(with "")
    foreach(other IN LISTS TAMBLE_BUNDLE_${ns}_WITH)
      list(APPEND with ${PROJECT_SOURCE_DIR}/${other}/${other}.table)
    endforeach()
    set(sources "")
    foreach(file IN LISTS TAMBLE_BUNDLE_${ns}_SOURCES)
      list(APPEND sources ${PROJECT_SOURCE_DIR}/${ns}/src/${file})
    endforeach()
    tamble_bundle(${target} NAME ${ns} TABLE ${PROJECT_SOURCE_DIR}/${ns}/${ns}.table
      WITH ${with} SOURCES ${sources})
    if(sources)
      add_library(tamble_${ns}_private INTERFACE)
      target_include_directories(tamble_${ns}_private INTERFACE ${PROJECT_SOURCE_DIR}/${ns}/src)
    endif()
    foreach(other IN LISTS TAMBLE_BUNDLE_${ns}_PRIVATE)
      target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:tamble_${other}_private>)
    endforeach()
  endforeach()
endfunction()
