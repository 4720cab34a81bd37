/*
 * Builds the small marker map once, through the same map reader the program uses, and shares it
 * read-only between runs, so that each input costs only its own parsing.
 */
#include "small_map.h"

#include <string>

#include "fuzz_input.h"

namespace arraycnv::fuzz {

const Intensity& SmallMapStore() {
    static const Intensity store = [] {
        std::string map;
        const int chromosomes[] = {1, 2, 22};
        // The remainder picks the chromosome: rs1 goes to 2, rs2 to 22 and rs3 to 1, so
        // neighbouring lines never share one.
        for (int i = 1; i <= 30; ++i)
            map += "rs" + std::to_string(i) + "\t" + std::to_string(chromosomes[i % 3]) + "\t" +
                   std::to_string(1000 * i) + "\t0.5\n";
        // The second rs7 is on chromosome 2 like the first, at 7500 instead of 7000.
        map += "cn1\t1\t500\t2\ncn2\t22\t99000\t2\nrs7\t2\t7500\t0.3\n";
        Intensity s;
        s.InitialIntensity();
        s.readMAPFile(Scratch().write("small.map", map));
        return s;
    }();
    return store;
}

}  // namespace arraycnv::fuzz
