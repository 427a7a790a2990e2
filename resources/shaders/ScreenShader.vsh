// Pixel positions (origin top left, y down) through the view's matrix; the texture coordinate
// passes on unchanged.
attribute vec2 aPosition;
attribute vec2 aTexcoord;
uniform mat4 uMVPMatrix;
varying vec2 vTexcoord;

void main() {
    gl_Position = uMVPMatrix * vec4(aPosition, 0.0, 1.0);
    vTexcoord = aTexcoord;
}
