// Each texel holds Y, U and V of a decoded video picture (video range, BT.601) and 255; turn
// them into colour.
precision mediump float;
uniform sampler2D uSampler;
varying vec2 vTexcoord;

void main() {
    vec4 t = texture2D(uSampler, vTexcoord);
    float y = 1.164 * (t.r - 0.0625);
    float u = t.g - 0.5;
    float v = t.b - 0.5;
    gl_FragColor = vec4(clamp(y + 1.596 * v, 0.0, 1.0),
                        clamp(y - 0.813 * v - 0.391 * u, 0.0, 1.0),
                        clamp(y + 2.018 * u, 0.0, 1.0),
                        1.0);
}
