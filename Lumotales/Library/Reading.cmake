# Story library, reading and playback: the cover network every QML engine of the app loads
# pictures through.
target_sources(lumotales_core PRIVATE
    Library/CoverNetwork.h Library/CoverNetwork.cpp
)
