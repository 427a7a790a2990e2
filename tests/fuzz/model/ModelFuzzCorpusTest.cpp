// The fuzz target's inputs for builds without libFuzzer: seeded mutations of sample answers
// (in their structure and in their bytes) and of archives, each fed to every model reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "tests/fuzz/model/ModelFuzzInput.h"
#include "tests/fuzz/model/ModelReaders.h"
#include "tests/fuzz/model/ModelSamples.h"

namespace {

using core::Json;

// TAMOR_FUZZ_SEED varies the run; the default keeps CI repeatable.
unsigned seed() {
    const char* s = std::getenv("TAMOR_FUZZ_SEED");
    return s ? static_cast<unsigned>(std::strtoul(s, nullptr, 10)) : 20240501u;
}

bool feed(const std::string& bytes) {
    return modeltest::feedModelReaders(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Every value inside the tree, the root included.
std::vector<Json*> allNodes(Json& root) {
    std::vector<Json*> out{&root};
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i]->is_structured())
            for (Json& child : *out[i]) out.push_back(&child);
    return out;
}

void mutateTree(Json& root, std::mt19937& rng) {
    const auto& hostile = modeltest::hostileValues();
    const auto& keys = modeltest::allKeys();
    auto nodes = allNodes(root);
    Json& target = *nodes[rng() % nodes.size()];
    switch (rng() % 5) {
        case 0: target = hostile[rng() % hostile.size()]; break;
        case 1: target = Json::array({target}); break;
        case 2: target = target.dump(); break;  // a value sent as its text
        case 3:
            if (target.is_object()) target[keys[rng() % keys.size()]] = hostile[rng() % hostile.size()];
            break;
        default:
            if (target.is_object() && !target.empty()) target.erase(target.begin());
            break;
    }
}

void mutateBytes(std::string& s, std::mt19937& rng) {
    if (s.empty()) return;
    std::size_t at = rng() % s.size();
    switch (rng() % 4) {
        case 0: s[at] = static_cast<char>(rng()); break;
        case 1: s.insert(at, 1, "{}[]\",:0\\"[rng() % 9]); break;
        case 2: s.erase(at, 1 + rng() % 8); break;
        default: s.resize(at); break;
    }
}

TEST(ModelFuzzCorpusTest, MutatedAnswers) {
    std::mt19937 rng(seed());
    const auto samples = modeltest::sampleAnswers();
    for (int i = 0; i < 1000; ++i) {
        Json doc = samples[rng() % samples.size()];
        for (unsigned n = 1 + rng() % 3; n > 0; --n) mutateTree(doc, rng);
        ASSERT_TRUE(feed(doc.dump())) << "seed " << seed() << " input " << i;
    }
}

TEST(ModelFuzzCorpusTest, MutatedBytes) {
    std::mt19937 rng(seed() + 1);
    const auto samples = modeltest::sampleAnswers();
    for (int i = 0; i < 1500; ++i) {
        std::string text = samples[rng() % samples.size()].dump();
        for (unsigned n = 1 + rng() % 4; n > 0; --n) mutateBytes(text, rng);
        ASSERT_TRUE(feed(text)) << "seed " << seed() << " input " << i;
    }
}

TEST(ModelFuzzCorpusTest, MutatedArchives) {
    std::mt19937 rng(seed() + 2);
    std::vector<core::Bytes> archives;
    for (const Json& sample : modeltest::sampleAnswers())
        for (const auto& [name, read] : modeltest::allReaders())
            if (name == std::string("TamorAttachment") || name == std::string("TamorUser"))
                archives.push_back(TamorObject::archivedData(*read(sample)));
    for (int i = 0; i < 1500; ++i) {
        core::Bytes bytes = archives[rng() % archives.size()];
        for (unsigned n = 1 + rng() % 4; n > 0 && !bytes.empty(); --n) {
            std::size_t at = rng() % bytes.size();
            if (rng() % 3 == 0) bytes.resize(at);
            else bytes[at] = static_cast<std::uint8_t>(rng());
        }
        std::string error;
        if (auto object = TamorObject::unarchive(bytes, &error)) (void)object->serialize();
        else EXPECT_FALSE(error.empty());
    }
}

}  // namespace
