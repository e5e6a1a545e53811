# Sourced by test-sanitized.sh and fuzz.sh: builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (clang, so the fuzz targets come too) and
# sets the sanitizers to stop the program at the first finding.
source scripts/setup.sh

install_missing "${build_packages[@]}" clang libclang-rt-14-dev
# -O1 and line tables only: reports keep their lines, and the build takes far less time.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DCMAKE_CXX_COMPILER=clang++ -DTRELVO_SANITIZE=ON "${launcher[@]}"
cmake --build build-asan

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
