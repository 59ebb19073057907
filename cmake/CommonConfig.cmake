# Settings every target of the project shares: each target links
# mirufone_common, so no compiler setting is left to the directory it sits in.
add_library(mirufone_common INTERFACE)
target_compile_features(mirufone_common INTERFACE cxx_std_20)

if(MSVC)
  target_compile_options(mirufone_common INTERFACE /W4 /utf-8 $<$<BOOL:${MIRUFONE_WERROR}>:/WX>)
else()
  target_compile_options(mirufone_common INTERFACE -Wall -Wextra $<$<BOOL:${MIRUFONE_WERROR}>:-Werror>)
endif()

# Text and bytes meet only where the code says how: no QString silently
# becomes a char*, no QByteArray silently becomes a char* or a QString (the
# data files are code page 932, not UTF-8), and a connection never narrows a
# signal's argument on its way to a slot.
target_compile_definitions(mirufone_common INTERFACE
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
