# Builds the plug-ins for 32-bit Windows and runs their tests under Wine. CMake does the work; this file
# only puts the steps in order and installs what a fresh Debian 12 machine lacks.
#
# EMULATE_32BIT=1 runs every Windows program through qemu's i386 emulation, as on machines whose kernel
# runs no 32-bit programs, so that path can be measured and tested on any machine.
PRESET := release
BUILD := build
DIST := dist
# The build tools and their tests, built for this machine.
NATIVE_PRESET := tools

export EMULATE_32BIT
EMULATION := $(if $(EMULATE_32BIT),scripts/emulate-32bit.sh)
# Runs a Windows program of the build in its Wine prefix; with a display where it draws.
WINE := $(EMULATION) scripts/wine-run.sh $(BUILD)/wineprefix
WITH_DISPLAY := $(EMULATION) scripts/with-display.sh $(BUILD)/wineprefix

.PHONY: all deps configure build test benchmark preview preview-fps shaders shader-slots textures format clean

# The stand-in game drawing through the real plug-in on Wine's Direct3D 9, in the release folder as its
# game folder; the picture stays outside the player's zip.
PREVIEW := $(WITH_DISPLAY) scripts/wine-run.sh $(BUILD)/wineprefix $(BUILD)/bin/surface_preview.exe
PREVIEW_FRAMES := 30

all: build
	@echo "==> Collecting the release in $(DIST)/ and packing it into $(DIST)/$$(cat $(BUILD)/release_name).zip"
	@scripts/pack-release.sh $(BUILD) $(DIST)
	@echo "==> Rendering the preview $(DIST)/preview.png"
	@$(PREVIEW) $(DIST) $(DIST)/preview.png
	@cd $(DIST) && find . -type f | sort
	@echo "==> SHA-256 sums of the DLLs and the zip, $(DIST)/SHA256SUMS (a build of the same commit gives the same)"
	@cat $(DIST)/SHA256SUMS

deps:
	@echo "==> Checking build dependencies"
	@scripts/install-deps.sh

configure: deps
	@echo "==> Configuring"
	@cmake --preset $(NATIVE_PRESET) >/dev/null
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@echo "==> Building the tools for this machine"
	@cmake --build --preset $(NATIVE_PRESET)
	@echo "==> Building for Windows"
	@cmake --build --preset $(PRESET)

test: build
	@echo "==> Testing the tools"
	@ctest --preset $(NATIVE_PRESET)
	@echo "==> Testing under Wine"
	@$(WITH_DISPLAY) ctest --preset $(PRESET)

# The render callback's own cost per object and per mesh, with d3dx9_31's matrix routines and the
# plug-in's own, and the plug-in sizes; a measurement, printed, never a test.
benchmark: build
	@echo "==> Measuring the render callback and the plug-in sizes"
	@$(WINE) $(BUILD)/bin/speed_benchmark.exe

# Renders the preview again into docs/preview.png, the copy the README shows.
preview: all
	@cp $(DIST)/preview.png docs/preview.png
	@echo "==> docs/preview.png is the new preview"

# Frames per second of the preview scene on this machine's Direct3D 9 (llvmpipe under Xvfb).
preview-fps: all
	@echo "==> Timing $(PREVIEW_FRAMES) frames of the preview scene"
	@$(PREVIEW) $(DIST) --frames $(PREVIEW_FRAMES)

# Assembles the shader sources again into the committed bytecode arrays.
shaders: configure
	@echo "==> Assembling the surface shaders"
	@cmake --build --preset $(NATIVE_PRESET) --target shaders

# Instruction slots of each shader program, by the shader model's counting rules.
shader-slots: configure
	@cmake --build --preset $(NATIVE_PRESET) --target shader-slots

# Generates the default textures again into the committed files.
textures: configure
	@echo "==> Generating the default textures"
	@cmake --build --preset $(NATIVE_PRESET) --target textures

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(DIST)
