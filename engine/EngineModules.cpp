// The engine library gathers the engine's modules; each module keeps its own library so that it
// and its tests build on their own. This unit gives the aggregate a body of its own.
namespace engine {
const char* EngineName() { return "busgame-engine"; }
}  // namespace engine
