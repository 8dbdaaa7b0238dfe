package standin;

import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;
import java.util.Set;

/**
 * Rewrites a class file without the methods of the given names (every overload), so that a
 * lookup of such a method really fails as it does on a device whose Java part lacks it.
 * The constant pool is kept whole; only the method table shrinks.
 */
final class ClassStripper {
    private ClassStripper() {}

    static byte[] strip(byte[] classFile, Set<String> methodNames) throws IOException {
        DataInputStream in = new DataInputStream(new java.io.ByteArrayInputStream(classFile));
        ByteArrayOutputStream bytes = new ByteArrayOutputStream(classFile.length);
        DataOutputStream out = new DataOutputStream(bytes);

        int magic = in.readInt();
        if (magic != 0xCAFEBABE) throw new IOException("not a class file");
        out.writeInt(magic);
        out.writeShort(in.readUnsignedShort());  // minor
        out.writeShort(in.readUnsignedShort());  // major

        int poolCount = in.readUnsignedShort();
        out.writeShort(poolCount);
        String[] utf8 = new String[poolCount];
        for (int i = 1; i < poolCount; i++) {
            int tag = in.readUnsignedByte();
            out.writeByte(tag);
            switch (tag) {
                case 1: {  // Utf8
                    String s = in.readUTF();
                    utf8[i] = s;
                    out.writeUTF(s);
                    break;
                }
                case 3: case 4:  // Integer, Float
                    copy(in, out, 4);
                    break;
                case 5: case 6:  // Long, Double take two slots
                    copy(in, out, 8);
                    i++;
                    break;
                case 7: case 8: case 16: case 19: case 20:  // Class, String, MethodType, Module, Package
                    copy(in, out, 2);
                    break;
                case 9: case 10: case 11: case 12: case 17: case 18:  // refs, NameAndType, dynamic
                    copy(in, out, 4);
                    break;
                case 15:  // MethodHandle
                    copy(in, out, 3);
                    break;
                default:
                    throw new IOException("unknown constant pool tag " + tag);
            }
        }

        copy(in, out, 6);  // access flags, this class, super class
        int interfaces = in.readUnsignedShort();
        out.writeShort(interfaces);
        copy(in, out, 2 * interfaces);

        int fields = in.readUnsignedShort();
        out.writeShort(fields);
        for (int i = 0; i < fields; i++) {
            copy(in, out, 6);
            copyAttributes(in, out);
        }

        int methods = in.readUnsignedShort();
        List<byte[]> kept = new ArrayList<>();
        for (int i = 0; i < methods; i++) {
            ByteArrayOutputStream one = new ByteArrayOutputStream();
            DataOutputStream m = new DataOutputStream(one);
            int access = in.readUnsignedShort();
            int name = in.readUnsignedShort();
            int descriptor = in.readUnsignedShort();
            m.writeShort(access);
            m.writeShort(name);
            m.writeShort(descriptor);
            copyAttributes(in, m);
            m.flush();
            if (name >= poolCount || utf8[name] == null) throw new IOException("bad method name index");
            if (!methodNames.contains(utf8[name])) kept.add(one.toByteArray());
        }
        out.writeShort(kept.size());
        for (byte[] m : kept) out.write(m);

        copyAttributes(in, out);
        out.flush();
        return bytes.toByteArray();
    }

    private static void copyAttributes(DataInputStream in, DataOutputStream out) throws IOException {
        int count = in.readUnsignedShort();
        out.writeShort(count);
        for (int i = 0; i < count; i++) {
            copy(in, out, 2);
            int length = in.readInt();
            if (length < 0) throw new IOException("bad attribute length");
            out.writeInt(length);
            copy(in, out, length);
        }
    }

    private static void copy(DataInputStream in, DataOutputStream out, int n) throws IOException {
        byte[] buf = new byte[n];
        in.readFully(buf);
        out.write(buf);
    }
}
