# The address range the game build occupies, 0x401000 to 0xD01000, in two sections as the game's image has
# them: its code and call sites, which the section table calls executable code, and its globals, data.
# The linker script places these uninitialised sections first, right after the image headers.
  .section .game,"bwx"
  .globl _gameArea
_gameArea:
  .space 0x45F000
  .section .gamevar,"bw"
  .globl _gameGlobals
_gameGlobals:
  .space 0x4A1000
