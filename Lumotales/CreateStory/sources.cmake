# Story generation: the story generator model, its requests and the story backend's scripts.
target_sources(lumotales_core PRIVATE
    StoryGeneratorVM.h StoryGeneratorVM.cpp
    CreateStory/GeneratorRequest.h CreateStory/GeneratorRequest.cpp
    CreateStory/NarrationRequest.h CreateStory/NarrationRequest.cpp
    CreateStory/ReplyMedia.h CreateStory/ReplyMedia.cpp
    CreateStory/StoryBackendClient.h CreateStory/StoryBackendClient.cpp
    CreateStory/StoryRequest.h CreateStory/StoryRequest.cpp
    CreateStory/StoryResult.h CreateStory/StoryResult.cpp
)
